#include "src/startup_thread.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace lotto::host {
namespace {

#ifdef _WIN32
unsigned __stdcall runJob(void* job) {
  (*static_cast<const std::function<void()>*>(job))();
  return 0;
}
#else
void* runJob(void* job) {
  (*static_cast<const std::function<void()>*>(job))();
  return nullptr;
}
#endif

}  // namespace

bool runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& job) {
  void* argument = const_cast<std::function<void()>*>(&job);
#ifdef _WIN32
  const auto handle = reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, static_cast<unsigned>(stackBytes), &runJob, argument,
                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (handle == nullptr) return false;
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
  return true;
#else
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_t thread;
  const bool created = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                       pthread_create(&thread, &attributes, &runJob, argument) == 0;
  pthread_attr_destroy(&attributes);
  if (!created) return false;
  return pthread_join(thread, nullptr) == 0;
#endif
}

}  // namespace lotto::host
