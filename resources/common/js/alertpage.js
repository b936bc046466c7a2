// The question box's page: once laid out it reports the room its box needs
// ("scroll_" height "§" width), the first answer takes the focus, and Escape cancels.
(function () {
  function report() {
    var b = document.getElementById('box');
    if (!b) return;
    location.href = 'scroll_' + b.offsetHeight + '\u00a7' + b.offsetWidth;
  }
  window.addEventListener('load', function () {
    report();
    var first = document.querySelector('#answers a, a.answer');
    if (first) first.focus();
  });
  document.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') location.href = 'cancel.htm';
  });
})();
