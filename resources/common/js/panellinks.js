// The elements of the program's pages that answer the mouse: in the chart page, in its
// information panel and in the information pages shown alone. The pages carry a policy
// that runs no inline handler (a text in a page then runs nothing), and the panel's pages
// come in as markup, whose own scripts never run: an element says what it does by its
// data, and these listeners, loaded with the page, do it.
//   data-command="c"          a click sends the command c to the program;
//   data-cell-command="c"     a cell of the tonalities strip: it lightens under the mouse,
//                             and the button released on it sends c;
//   data-toggle-command="c"   a check box: a click sends c followed by "true" or "false";
//   data-swap="picture"       a button whose picture (the image inside it) shows this
//                             other picture under the mouse;
//   data-ha-tab="n"           a tab of the traditional page: shows its division n alone;
//   data-popup="name"         a button that opens the program's pop-up menu of that page
//                             object where it is clicked (the symbolic degree's menu).
(function () {
  if (window.__pageLinksReady) return;
  window.__pageLinksReady = true;

  function send(command) {
    if (typeof window._navigate === "function") window._navigate(command);
    else window.location.href = encodeURIComponent(command);
  }
  // The tab row sends its own buttons' commands (js/tabrow.js): sent a second time from
  // here, "close the window at index n" would close the window that has taken that place.
  function holder(e, attribute) {
    var t = e.target;
    if (!t || !t.closest || t.closest("#tabbar")) return null;
    return t.closest("[" + attribute + "]");
  }
  // The mouse leaves `el` for somewhere outside it.
  function leaves(e, el) { return !e.relatedTarget || !el.contains(e.relatedTarget); }

  var swapped = [];
  function restorePictures() {
    while (swapped.length) {
      var s = swapped.pop();
      s.img.setAttribute("src", s.src);
    }
  }

  function showHaTab(n) {
    for (var i = 1; i <= 5; i++) {
      var d = document.getElementById("tHA" + i);
      if (d) d.style.display = i === n ? "" : "none";
      var t = document.getElementById("haTab" + i);
      if (t) t.className = i === n ? "haOn" : "";
    }
  }

  document.addEventListener("click", function (e) {
    var el = holder(e, "data-command");
    if (el) {
      // A choice (a radio button) still shows as chosen; a link goes nowhere but to the program.
      if (el.tagName !== "INPUT") e.preventDefault();
      send(el.getAttribute("data-command"));
      return;
    }
    el = holder(e, "data-toggle-command");
    if (el) {
      send(el.getAttribute("data-toggle-command") + (el.checked ? "true" : "false"));
      return;
    }
    el = holder(e, "data-popup");
    if (el) {
      e.preventDefault();
      // As a right-click sends it: the program adds back the 3 pixels taken off here.
      send("right-clic{{x{" + Math.round(e.clientX) + " y{" + (Math.round(e.clientY) - 3) + " object{" +
           el.getAttribute("data-popup"));
      return;
    }
    el = holder(e, "data-ha-tab");
    if (el) {
      e.preventDefault();
      showHaTab(parseInt(el.getAttribute("data-ha-tab"), 10));
    }
  });

  document.addEventListener("mouseover", function (e) {
    var cell = holder(e, "data-cell-command");
    if (cell) cell.style.opacity = "0.75";
    var button = holder(e, "data-swap");
    if (button) {
      var img = button.tagName === "IMG" ? button : button.querySelector("img");
      if (img && !swapped.some(function (s) { return s.img === img; })) {
        swapped.push({img: img, src: img.getAttribute("src")});
        img.setAttribute("src", button.getAttribute("data-swap"));
      }
    }
  });

  document.addEventListener("mouseout", function (e) {
    var cell = holder(e, "data-cell-command");
    if (cell && leaves(e, cell)) cell.style.opacity = "1";
    var button = holder(e, "data-swap");
    if (button && leaves(e, button)) restorePictures();
  });

  document.addEventListener("mouseup", function (e) {
    var cell = holder(e, "data-cell-command");
    if (cell) send(cell.getAttribute("data-cell-command"));
  });
})();
