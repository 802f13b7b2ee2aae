// Diagnostics (LOTTO_HOST_TRACE_STARTUP=1): reports the main page's paint times as milliseconds
// since the Unix epoch, so that a script can subtract the moment it started the program.
'use strict';

console.info('lotto-startup-trace navigation-start ' + performance.timeOrigin.toFixed(1));

new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) {
    console.info('lotto-startup-trace ' + entry.name + ' ' +
                 (performance.timeOrigin + entry.startTime).toFixed(1));
  }
}).observe({ type: 'paint', buffered: true });
