// The row of tab buttons, the same on every page a tab of the main window shows: the
// program puts this script into each of its tabs, after the variables tabRowPage (the
// address of "tabmenu.htm", rewritten by the program whenever a window opens, closes,
// changes or comes to the front) and tabRowSheet (the row's style sheet). A page
// without a place for the row gets one at its top. A button sends its window's open
// or close command to the program through _navigate.
(function () {
  if (window.__tabRowReady) return;
  window.__tabRowReady = true;

  if (typeof window._navigate !== "function")
    window._navigate = function (command) { window.location.href = encodeURIComponent(command); };
  if (typeof window.showHint !== "function") window.showHint = function () {};
  if (typeof window.hideAll !== "function") window.hideAll = function () {};

  var folder = tabRowPage.substring(0, tabRowPage.lastIndexOf("/") + 1);

  function sheet() {
    if (document.getElementById("tabrowsheet") || !document.head) return;
    var link = document.createElement("link");
    link.id = "tabrowsheet";
    link.rel = "stylesheet";
    link.type = "text/css";
    link.href = tabRowSheet;
    // The row's width changes once its sheet is there: the shown window's button again.
    link.onload = function () {
      var bar = document.getElementById("tabbar");
      if (bar) reveal(bar);
    };
    document.head.appendChild(link);
  }

  function place() {
    var bar = document.getElementById("tabbar");
    if (!bar && document.body) {
      bar = document.createElement("div");
      bar.id = "tabbar";
      document.body.insertBefore(bar, document.body.firstChild);
    }
    return bar;
  }

  // A row at the top of the page runs from edge to edge, whatever margin the page's body
  // has (measured again each time: the page's own style sheets may come later).
  function flush(bar) {
    if (bar.parentNode !== document.body || document.body.firstElementChild !== bar) return;
    var r = bar.getBoundingClientRect(), cs = getComputedStyle(bar);
    var right = document.documentElement.clientWidth - r.right;
    var top = r.top + window.scrollY, left = r.left + window.scrollX;
    if (Math.abs(top) > 0.5) bar.style.marginTop = ((parseFloat(cs.marginTop) || 0) - top) + "px";
    if (Math.abs(left) > 0.5) bar.style.marginLeft = ((parseFloat(cs.marginLeft) || 0) - left) + "px";
    if (Math.abs(right) > 0.5) bar.style.marginRight = ((parseFloat(cs.marginRight) || 0) - right) + "px";
  }
  window.addEventListener("load", function () {
    var bar = document.getElementById("tabbar");
    if (bar) flush(bar);
  });

  // A row narrower than its buttons shows the shown window's button, its name and its
  // close mark, whatever the page's rule for the row's overflow: a row that hides its
  // overflow is moved by the program (and by the wheel), one that scrolls by its bar too.
  function reveal(bar) {
    // The button's list item holds its name and its close mark.
    var active = bar.querySelector("li.tabactive");
    if (!active || bar.scrollWidth <= bar.clientWidth) return;
    var b = bar.getBoundingClientRect(), a = active.getBoundingClientRect();
    if (a.left < b.left) bar.scrollLeft -= b.left - a.left;
    else if (a.right > b.right) bar.scrollLeft += a.right - b.right;
  }
  // The wheel over a row wider than its room moves it sideways; over a row that fits it
  // scrolls the page as anywhere else.
  function wheel(event) {
    var bar = event.currentTarget;
    if (bar.scrollWidth <= bar.clientWidth) return;
    var step = Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.deltaY;
    if (event.deltaMode === 1) step *= 16;
    bar.scrollLeft += step;
    event.preventDefault();
  }

  // The row as the program wrote it last; its pictures named from the language folder,
  // so that a page of another folder shows them too.
  // A button's command and hint are its data: one listener of the row sends them.
  function listen(bar) {
    if (bar.__tabRowListens) return;
    bar.__tabRowListens = true;
    bar.addEventListener("wheel", wheel, { passive: false });
    function within(target, attribute) {
      var e = target && target.closest ? target.closest("[" + attribute + "]") : null;
      return e && bar.contains(e) ? e : null;
    }
    bar.addEventListener("click", function (event) {
      var button = within(event.target, "data-command");
      if (!button) return;
      event.preventDefault();
      window._navigate(button.getAttribute("data-command"));
    });
    bar.addEventListener("mouseover", function (event) {
      var button = within(event.target, "data-hint");
      if (button) window.showHint(button.getAttribute("data-hint"));
    });
  }

  function loadTabRow() {
    sheet();
    var bar = place();
    if (!bar) return;
    listen(bar);
    var request = new XMLHttpRequest();
    request.open("GET", tabRowPage + "?" + Date.now());
    request.onload = function () {
      var text = request.responseText || "";
      var body = /<body[^>]*>([\s\S]*)<\/body>/i.exec(text);
      bar.innerHTML = (body ? body[1] : text).replace(/src="css\//g, 'src="' + folder + "css/");
      flush(bar);
      reveal(bar);
    };
    request.send();
  }

  window.addEventListener("resize", function () {
    var bar = document.getElementById("tabbar");
    if (bar) reveal(bar);
  });

  window.loadTabRow = loadTabRow;
  window.createTabs = loadTabRow;
  loadTabRow();
})();
