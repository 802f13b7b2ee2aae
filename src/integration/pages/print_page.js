// The document a print window shows, made the way the UI makes it: HTML text in a blob.
export function printDocumentUrl(closeWhenDone) {
  const script = `
    const report = (name, ok, detail) =>
      console.log('CHECK ' + name + ' ' + (ok ? 'PASS' : 'FAIL') + ' ' + (detail || ''));
    report('print-window-flag-present', window.__LOTTO_HOST_PRESENT__ === true);
    report('print-window-inner-size', innerWidth === 800 && innerHeight === 600,
           innerWidth + 'x' + innerHeight);
    const attempts = [
      ['listen', () => lottoHost.listen('window-created', () => {})],
      ['create_window', () => lottoHost.createWindow({label: 'from_print', url: 'https://a.example/x'})],
      ['open_external', () => lottoHost.openExternal('https://www.example.com/from-print')],
      ['emit', () => lottoHost.emit('ping', {from: 'print'})],
    ];
    Promise.all(attempts.map(([name, attempt]) => attempt().then(
        () => report('print-window-refused-' + name, false, 'was granted'),
        (e) => report('print-window-refused-' + name, e.code === 'not_granted', e.code))))
      .then(() => {
        console.log('PHASE print-checked');
        if (${closeWhenDone}) window.close();
        else addEventListener('storage', (e) => { if (e.key === 'close-print') window.close(); });
      });`;
  const html = '<!DOCTYPE html><html lang="en"><head><meta charset="UTF-8">' +
      '<title>星衡彩坊列印大樂透</title></head><body><p>print</p><script>' + script +
      '</' + 'script></body></html>';
  return URL.createObjectURL(new Blob([html], { type: 'text/html' }));
}
