// The program calls these once the page is in its tab: the row of tab buttons, the
// window's number, then the document's own page, loaded into #content.
var numWindow = 0;
function setNumWindow(n) { numWindow = n; }
function createTabs() { $("#tabbar").load("tabmenu.htm?" + Date.now()); }
function hideAll() {}
function actualizeList(file) {
  loadInto("content", file, function (status) {
    if (status === "success") {
      var h = $("#content h1, #content h2, #content title").first().text();
      if (h) document.title = h;
    }
    fpresize();
  });
}
// The document's box fills the room under the row and the tools, its own padding and
// border inside that room: a box taller than the room by them made the whole page scroll,
// its row half under the window's top.
function fpresize() {
  var box = document.getElementById("content");
  if (!box) return;
  var style = getComputedStyle(box), frame = 0;
  if (style.boxSizing !== "border-box")
    ["paddingTop", "paddingBottom", "borderTopWidth", "borderBottomWidth"].forEach(function (side) {
      frame += parseFloat(style[side]) || 0;
    });
  box.style.maxHeight = Math.max(100, window.innerHeight - box.getBoundingClientRect().top - frame) + "px";
}
window.addEventListener("resize", fpresize);

// A right-click asks the program for the document's copy menu.
document.addEventListener("contextmenu", function (e) {
  e.preventDefault();
  window.location.href = encodeURIComponent("menucopyclick:" + Math.round(e.clientX) + "_" + Math.round(e.clientY));
});

// Enter in the search box asks the program to find its text (the page runs no inline handler).
document.addEventListener("keydown", function (e) {
  if (e.key !== "Enter" || !e.target || e.target.id !== "SearchTextInfos") return;
  e.preventDefault();
  window.location.href = "findtext";
});
