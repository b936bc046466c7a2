// A dialog made of one page asks for the room of its element: "scroll_" + height (three
// digits) + "§" + width, which the dialog reads to take that size.
function reportPageSize(id) {
  var b = document.getElementById(id);
  if (!b) return;
  var h = ('000' + Math.min(999, b.offsetHeight)).slice(-3);
  location.href = 'scroll_' + h + '\u00a7' + b.offsetWidth;
}
