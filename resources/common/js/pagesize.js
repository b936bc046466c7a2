// The page's box reports its size to the dialog that shows it: "scroll_" + the height in
// three digits + "§" + the width.
window.addEventListener('load', function () {
  var b = document.getElementById('box');
  var h = ('000' + Math.min(999, b.offsetHeight)).slice(-3);
  location.href = 'scroll_' + h + '\u00a7' + b.offsetWidth;
});
