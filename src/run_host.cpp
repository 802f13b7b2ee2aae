#include "src/run_host.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "src/app_scheme.h"
#include "src/command_grant.h"
#include "src/embedded_file_table.h"
#include "src/host_config.h"
#include "src/host_shell.h"
#include "src/installation_settings_file.h"
#include "src/startup_thread.h"

namespace lotto::host {
namespace {

struct Startup {
  std::optional<HostConfig> config;
  std::optional<CommandGrant> grant;
  std::optional<EmbeddedFileTable> table;
  std::string failure;
};

int fail(const std::string& message) {
  std::fprintf(stderr, "zq48_lotto_dealer: %s\n", message.c_str());
  return 1;
}

std::filesystem::path settingsPath(const HostConfig& config) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return std::filesystem::path(
      QDir(folder)
          .filePath(QString::fromStdString(config.organization + "/" + config.productName +
                                           "/settings.json"))
          .toStdU16String());
}

void fillSecureRandom(std::array<std::uint8_t, 48>& bytes) {
  std::array<quint32, 12> words{};
  QRandomGenerator::system()->generate(words.begin(), words.end());
  std::memcpy(bytes.data(), words.data(), bytes.size());
  words.fill(0);
}

}  // namespace

int runHost(int argc, char** argv, const file_table::FileTableData& (*uiFiles)()) {
  registerAppScheme();
  QApplication application(argc, argv);

  Startup startup;
  const bool ran = runOnThreadWithStack(kStartupStackBytes, [&startup, uiFiles]() noexcept {
    try {
      startup.config = buildHostConfig();
      std::vector<std::string> origins = {appOrigin().toStdString()};
      if (startup.config->developmentUrl) {
        origins.push_back(
            originOf(QUrl(QString::fromStdString(*startup.config->developmentUrl))).toStdString());
      }
      startup.grant = CommandGrant::forMainWindow(startup.config->mainWindow.label, origins);
      startup.table.emplace(uiFiles());
    } catch (const std::exception& e) {
      startup.config.reset();
      startup.failure = e.what();
    }
  });
  if (!ran) return fail("unable to create thread with 8MiB stack");
  if (!startup.config) return fail("building the configuration failed: " + startup.failure);
  const HostConfig& config = *startup.config;

  QApplication::setOrganizationName(QString::fromStdString(config.organization));
  QApplication::setApplicationName(QString::fromStdString(config.productName));
  QApplication::setApplicationVersion(QString::fromStdString(config.version));
  QApplication::setDesktopFileName(QString::fromStdString(config.identifier));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/lotto_host/icon.png")));

  QCommandLineParser options;
  options.setApplicationDescription(QString::fromStdString(config.mainWindow.title));
  options.addHelpOption();
  options.addVersionOption();
  const QCommandLineOption printSettingsPath(
      QStringLiteral("settings-path"),
      QStringLiteral("Create the installation settings file if needed, print its path, exit."));
  options.addOption(printSettingsPath);
  options.process(application);

  const std::filesystem::path settingsFile = settingsPath(config);
  const HostResult<InstallationSettings> settings =
      loadOrCreateInstallationSettings(settingsFile, &fillSecureRandom);
  if (!settings.ok()) {
    if (!options.isSet(printSettingsPath)) {
      QMessageBox::critical(nullptr, QString::fromStdString(config.mainWindow.title),
                            QString::fromStdString(settings.error().message));
    }
    return fail(settings.error().message);
  }
  if (options.isSet(printSettingsPath)) {
    const QString shown =
        QDir::toNativeSeparators(QString::fromStdU16String(settingsFile.u16string()));
    std::printf("%s\n", shown.toLocal8Bit().constData());
    return 0;
  }

  HostShell shell(config, *startup.grant, *startup.table,
                  QByteArray::fromStdString(serialiseInstallationSettings(settings.value())));
  shell.start();
  return application.exec();
}

}  // namespace lotto::host
