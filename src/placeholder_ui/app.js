// Placeholder until the real UI is built: shows that the host and its settings work.
const hostText = document.getElementById('host');
hostText.textContent = window.__LOTTO_HOST_PRESENT__ === true ? '桌面程式' : '瀏覽器';

fetch('/settings.json')
  .then((response) => response.json())
  .then((settings) => {
    document.getElementById('service').textContent = settings.apiUrl;
  })
  .catch((error) => {
    document.getElementById('service').textContent = '無法讀取設定：' + error.message;
  });
