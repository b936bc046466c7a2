// The chart page of a chart tab: up to four panels (wheel, ruler strip, graphs),
// the hot spots over the pictures, the information panel and its splitter, the
// row of tab buttons. The program fills the page's arrays and calls the functions
// below; the page answers by navigating to commands (_navigate).
"use strict";

var modelChart = 0, infosVisibles = true, actualReglette = 0, menuStep = 0, regletteVisible = false;
var dualMonitor = false, americanDate = false, ampm = false, strPauseT = "", synCanCompare = false;
var nameFunctions = ["", "", "", ""], reglettesImages = [];
var numWindow = 0, zoomPos = 100, activeWheel = 0, chartModel = 0, dialIncrement = undefined, guideShown = false;
var spotHints = [{}, {}, {}, {}];
var dragStart = null, stamp = Date.now();

// ---- Commands ----

// Sends a command to the program: the whole command is one part of the address.
function _navigate(command) {
  window.location.href = encodeURIComponent(command);
}

// ---- Tooltip ----

function showTip(html, x, y) {
  var tip = document.getElementById("tooltip");
  if (!tip) return;
  tip.innerHTML = html;
  tip.style.display = "block";
  var w = tip.offsetWidth, h = tip.offsetHeight;
  var left = Math.min(x + 14, window.innerWidth - w - 4), top = y + 16;
  if (top + h > window.innerHeight - 4) top = Math.max(4, y - h - 8);
  tip.style.left = Math.max(4, left) + "px";
  tip.style.top = top + "px";
}

function hideToolTip(id) {
  var tip = document.getElementById("tooltip");
  if (tip) tip.style.display = "none";
}

var lastMouse = {x: 0, y: 0};
document.addEventListener("mousemove", function (e) { lastMouse.x = e.clientX; lastMouse.y = e.clientY; });

// A text of the tab row shown as a tooltip (the text is plain).
function showHint(text) {
  var span = document.createElement("span");
  span.textContent = text;
  showTip(span.innerHTML, lastMouse.x, lastMouse.y);
  setTimeout(hideToolTip, 2500);
}

// ---- Hot spots ----

function panelOfId(id) {
  var n = parseInt(id.substring(id.lastIndexOf("_") + 1), 10);
  return isNaN(n) ? 0 : n;
}

function beginDrag(id) { dragStart = {id: id, x: lastMouse.x, y: lastMouse.y}; }

// Over a spot (flag false) its hint shows; released on it (flag true) it is a click.
function validateDrag(flag, id) {
  var panel = panelOfId(id);
  if (!flag) {
    var hint = spotHints[panel] && spotHints[panel][id];
    if (hint) showTip(hint, lastMouse.x, lastMouse.y);
    return;
  }
  var moved = dragStart && (Math.abs(dragStart.x - lastMouse.x) > 4 || Math.abs(dragStart.y - lastMouse.y) > 4);
  dragStart = null;
  if (moved) return;
  hideToolTip(id);
  _navigate("msg_point " + id);
}

// Places the spots of a map over its picture: the divs written in the page, or
// new ones for a map that came without them.
function placeSpots(container, map, panel, withDivs) {
  if (!container || !map || !map.position) return;
  var entries = map.position;
  for (var k = 0; k < entries.length; k++) {
    var e = entries[k];
    spotHints[panel][e.id] = e.hint;
    var div = document.getElementById(e.id);
    if (!div) {
      div = document.createElement("div");
      div.id = e.id;
      div.className = withDivs ? "planet" : "spot";
      div.setAttribute("data-link", e.link);
      container.appendChild(div);
    }
    div.style.left = e.left + "px";
    div.style.top = e.top + "px";
    div.style.width = Math.max(e.width, 1) + "px";
    div.style.height = Math.max(e.height, 1) + "px";
  }
}

// The spots answer the mouse through these listeners (the page runs no inline handler):
// over a spot its hint shows, a button released on it follows its link or, without one,
// asks for the point.
function spotOf(e) { return e.target && e.target.closest ? e.target.closest(".planet, .spot") : null; }
document.addEventListener("mouseover", function (e) { var s = spotOf(e); if (s) validateDrag(false, s.id); });
document.addEventListener("mouseout", function (e) { var s = spotOf(e); if (s) hideToolTip(s.id); });
document.addEventListener("mousedown", function (e) { var s = spotOf(e); if (s) beginDrag(s.id); });
document.addEventListener("mouseup", function (e) {
  var s = spotOf(e);
  if (!s) return;
  var link = s.getAttribute("data-link");
  if (link && link !== "%20" && link !== " ") {
    hideToolTip(s.id);
    _navigate(link);
  } else {
    validateDrag(true, s.id);
  }
});

// A right-click on a point of a wheel asks for the point's menu; on a chart's date, for
// the menu of the date step; elsewhere, for the chart's own menu. The browser's menu
// never shows.
document.addEventListener("contextmenu", function (e) {
  e.preventDefault();
  var x = Math.round(e.clientX), y = Math.round(e.clientY);
  var spot = e.target && e.target.closest ? e.target.closest(".planet, .spot") : null;
  var date = e.target && e.target.closest ? e.target.closest(".datebox") : null;
  if (spot && spot.id) _navigate("planet right-clic-x-" + x + "&y-" + y + "&object-" + spot.id);
  else if (date) _navigate("right-clic{{x{" + x + " y{" + (y - 3) + " object{datestep");
  else _navigate("right-clic{{x{" + x + " y{" + (y - 3) + " object{defaultmenu");
});

function loadMap(file, container, panel, withDivs) {
  $.ajax({url: file + "?" + stamp, dataType: "json", cache: false})
    .done(function (map) { placeSpots(container, map, panel, withDivs); });
}

// ---- Panels ----

function panelCount() {
  var n = parseInt(modelChart, 10);
  return isNaN(n) ? 1 : Math.min(Math.max(n, 0), 3) + 1;
}

function julianToText(jd) {
  var z = Math.floor(jd + 0.5), f = jd + 0.5 - z, a = z;
  if (z >= 2299161) { var alpha = Math.floor((z - 1867216.25) / 36524.25); a = z + 1 + alpha - Math.floor(alpha / 4); }
  var b = a + 1524, c = Math.floor((b - 122.1) / 365.25), d = Math.floor(365.25 * c), e = Math.floor((b - d) / 30.6001);
  var day = b - d - Math.floor(30.6001 * e), month = e < 14 ? e - 1 : e - 13, year = month > 2 ? c - 4716 : c - 4715;
  // Minutes cut as the title cuts them (09:54:45 is 09:54): rounding would give 24:00 of the
  // same day for the last half minute. The small margin keeps 10:00:00 from reading 09:59.
  var minutes = Math.min(Math.floor(f * 1440 + 1e-5), 1439), hour = Math.floor(minutes / 60), min = minutes % 60;
  function two(v) { return (v < 10 ? "0" : "") + v; }
  var date = americanDate ? two(month) + "/" + two(day) + "/" + year : two(day) + "/" + two(month) + "/" + year;
  var time;
  if (ampm) time = two(hour % 12 === 0 ? 12 : hour % 12) + ":" + two(min) + (hour < 12 ? " A.M." : " P.M.");
  else time = two(hour) + ":" + two(min);
  return date + " " + time;
}

// The date box of a panel: its date, and the step arrows of a derived chart.
function setDateBox(i) {
  var box = document.getElementById("datebox" + i);
  if (!box) return;
  var code = panelControl[i];
  var text = dateEvents[i] !== undefined ? julianToText(dateEvents[i]) : "";
  box.innerHTML = "";
  if (code !== undefined && code !== 6) {
    var back = document.createElement("a");
    back.href = "#";
    back.className = "step";
    back.title = pageTexts.previous;
    back.textContent = "\u25C0";
    back.onclick = function (e) { e.preventDefault(); selectActiveChart(i); _navigate("btn_dec_step" + i); };
    box.appendChild(back);
  }
  var span = document.createElement("span");
  span.className = "date";
  span.textContent = text;
  box.appendChild(span);
  if (code !== undefined && code !== 6) {
    var next = document.createElement("a");
    next.href = "#";
    next.className = "step";
    next.title = pageTexts.next;
    next.textContent = "\u25B6";
    next.onclick = function (e) { e.preventDefault(); selectActiveChart(i); _navigate("btn_inc_step" + i); };
    box.appendChild(next);
  }
}

function stripImage(src, cls) {
  var img = document.createElement("img");
  img.className = cls;
  img.alt = "";
  img.src = src + "?" + stamp;
  return img;
}

// The ruler strip and the two graphs of a panel, with their maps.
function setStrips(i) {
  var holder = document.getElementById("strips" + i);
  if (!holder) return;
  holder.innerHTML = "";
  if (!regletteVisible || !reglettesImages[i]) { holder.style.display = "none"; return; }
  holder.style.display = "";
  var files = reglettesImages[i];
  var parts = [[files[actualReglette], actualReglette === 0 ? "__tempfile__decl" + baseNameNZ[i]
                : actualReglette === 1 ? "__tempfile__lat" + baseNameNZ[i] : "__tempfile__r30" + baseName[i]],
               [files[3], "__tempfile__forces" + baseNameNZ[i]], [files[4], "__tempfile__dominantes" + baseNameNZ[i]]];
  for (var k = 0; k < parts.length; k++) {
    if (!parts[k][0]) continue;
    var box = document.createElement("div");
    box.className = "stripbox";
    box.appendChild(stripImage(parts[k][0], "strip"));
    holder.appendChild(box);
    loadMap(parts[k][1] + ".json", box, i, false);
  }
}

function setPanel(i) {
  var img = document.getElementById("imgChart" + i);
  if (!img || baseName[i] === undefined) return;
  img.src = "__tempfile__chart_" + baseName[i] + ".png?" + stamp;
  if (widthImageChart[i]) img.style.width = widthImageChart[i] + "px";
  if (heightImageChart[i]) img.style.height = heightImageChart[i] + "px";
  var label = document.getElementById("label" + i);
  if (label) label.textContent = nameFunctions[i] || "";
  setDateBox(i);
  loadMap("__tempfile__" + baseName[i] + ".json", document.getElementById("spots" + i), i, true);
  setStrips(i);
  fitWheels();
}

function showPanels() {
  var n = panelCount();
  for (var i = 0; i < 4; i++) {
    var panel = document.getElementById("panel" + i);
    if (!panel) continue;
    panel.style.display = i < n ? "" : "none";
    panel.classList.toggle("active", i === activeWheel);
    if (i < n) setPanel(i);
  }
  fitWheels();
}

// A wheel of the first row taller than the page leaves below it is shown smaller, whole,
// its points with it (the window's frame and menus take their share of the screen).
function fitWheels() {
  var first = null;
  for (var i = 0; i < 4; i++) {
    var wheel = document.getElementById("wheel" + i), img = document.getElementById("imgChart" + i);
    var panel = document.getElementById("panel" + i);
    if (!wheel || !img || !panel || panel.style.display === "none") continue;
    wheel.style.transform = "";
    wheel.style.marginRight = "";
    wheel.style.marginBottom = "";
    var top = wheel.getBoundingClientRect().top + window.scrollY;
    if (first === null) first = top;
    if (top - first > 4) continue;
    var width = img.offsetWidth, height = img.offsetHeight;
    var room = window.innerHeight - top - 16;
    if (!(height > room && room > 150)) continue;
    // Scaled as one, the wheel and its points; the space it leaves is given back.
    var k = room / height;
    wheel.style.transformOrigin = "0 0";
    wheel.style.transform = "scale(" + k + ")";
    wheel.style.marginRight = (-(1 - k) * width) + "px";
    wheel.style.marginBottom = (-(1 - k) * height) + "px";
  }
}
// The image's size is known once it has loaded.
document.addEventListener("load", function (e) {
  if (e.target && e.target.classList && e.target.classList.contains("chartimage")) fitWheels();
}, true);
window.addEventListener("resize", function () { fitWheels(); });

// ---- What the program calls ----

function initializeJsChart(drawDecl, wheelSet, windowIndex, zoom, splitter, model, increment, guide, formatCalendar,
                           wheel, pasTransits) {
  regletteVisible = !!drawDecl && regletteVisible;
  numWindow = windowIndex;
  zoomPos = zoom;
  chartModel = model;
  dialIncrement = increment;
  activeWheel = wheel;
  americanDate = formatCalendar === 1;
  menuStep = pasTransits;
  stamp = Date.now();
  showPanels();
  setSplitterPos(splitter);
  applyInfosVisible();
  createTabs();
  if (typeof pageButtonTitles === "function") pageButtonTitles();
  if (typeof pageButtonFunctions === "function") pageButtonFunctions();
  if (guide) pageGuide();
}

function setZoomPosition(zoom) {
  zoomPos = zoom > 0 ? zoom : 100;
  var panels = document.getElementById("panels");
  if (panels) panels.style.zoom = zoomPos / 100;
}

function setChartModel(model) {
  chartModel = model;
  document.body.classList.toggle("dial90", model === 4);
}

function setNumWindow(n) { numWindow = n; }

function selectActiveChart(wheel) {
  activeWheel = wheel;
  for (var i = 0; i < 4; i++) {
    var panel = document.getElementById("panel" + i);
    if (panel) panel.classList.toggle("active", i === wheel);
  }
}

function setBoxText(k, html) {
  var box = document.getElementById("box" + k);
  if (box) { box.innerHTML = html; box.style.display = "block"; }
}

function stopTrans(wheel) {
  var box = document.getElementById("box" + wheel);
  if (box) box.style.display = "none";
}

// The panels rewritten by the program: one panel (Min) or all of them (Array).
// strips: [panel, decl, lat, 30deg]; entries of 8: panel, width, height, long key,
// short key, current page, label, chart kind.
function applyEntries(entries, strips) {
  for (var k = 0; k + 7 < entries.length; k += 8) {
    var j = entries[k];
    widthImageChart[j] = entries[k + 1];
    heightImageChart[j] = entries[k + 2];
    baseName[j] = entries[k + 3];
    baseNameNZ[j] = entries[k + 4];
    nameFunctions[j] = entries[k + 6];
    arrayCalculs[j] = entries[k + 7];
  }
}

function actualizeJsChartMin(strips, type, transit, model, entries, wheel, labels, transitFlag, label) {
  applyEntries(entries, strips);
  if (labels) nameFunctions = labels.slice(0);
  activeWheel = wheel;
  stamp = Date.now();
  setPanel(wheel);
  selectActiveChart(wheel);
}

function actualizeJsChartArray(strips, type, transit, model, entries, wheel, labels, transitFlag, label) {
  var count = entries.length > 0 ? entries[0] + 1 : 0;
  applyEntries(entries.slice(1), strips);
  if (labels) nameFunctions = labels.slice(0);
  if (!transit) modelChart = parseInt(model, 10) || 0;
  activeWheel = wheel;
  stamp = Date.now();
  showPanels();
  selectActiveChart(wheel);
}

function actualizeJsChartTrans(rulerFile, chartFile, width, height, key, head1, head2) {
  var img = document.getElementById("imgChart" + activeWheel);
  stamp = Date.now();
  if (img) {
    img.src = chartFile + "?" + stamp;
    img.style.width = width + "px";
    img.style.height = height + "px";
    fitWheels();
  }
  baseName[activeWheel] = key;
  loadMap("__tempfile__" + key + ".json", document.getElementById("spots" + activeWheel), activeWheel, true);
}

function actualizeJsChart(wheel, decl, lat, deg30, type, transit, model, w, width, height, key, shortKey, page, label, kind) {
  widthImageChart[w] = width;
  heightImageChart[w] = height;
  baseName[w] = key;
  baseNameNZ[w] = shortKey;
  nameFunctions[w] = label;
  stamp = Date.now();
  setPanel(w);
}

function resetChart(wheel, file, width, height) {
  var img = document.getElementById("imgChart" + wheel);
  stamp = Date.now();
  if (img) {
    img.src = file + "?" + stamp;
    img.style.width = width + "px";
    img.style.height = height + "px";
    fitWheels();
  }
}

function actualizeInfosDivs(n, label) {
  nameFunctions[n] = label;
  var l = document.getElementById("label" + n);
  if (l) l.textContent = label;
}

// The date the program gives a wheel, kept for the page's date controls.
var chartYear = 0, chartJulDay = 0, lastWheel = 0, datePanels = ["0", "0", "0", "0"], dateCode = 6;
// The moment of the active wheel: its date box follows at once.
function init_date(year, jd) {
  chartYear = year;
  chartJulDay = jd;
  if (typeof jd === "number" && isFinite(jd) && jd !== 0) {
    dateEvents[activeWheel] = jd;
    setDateBox(activeWheel);
  }
}
function dateParams(last, texts, code, year, jd) {
  lastWheel = last;
  datePanels = texts.slice(0);
  dateCode = code;
  init_date(year, jd);
}
function showHA(n) { document.body.classList.toggle("horary", n === 1); }
function initPPLevel4(start, end) {}

// ---- Information panel ----

// The part of a page of the program that `selector` finds, put into `target`; read apart
// from this page, so that nothing of it runs or loads before it is in (and no parsing
// document of its own asks this page's policy for a base address).
function loadPart(target, url, selector, done) {
  $.ajax({url: url, dataType: "text", cache: false}).done(function (text) {
    var part = new DOMParser().parseFromString(text, "text/html").querySelector(selector);
    var box = $(target).empty();
    if (part) box.append(document.importNode(part, true));
    if (done) done();
  });
}

function pageGuide() {
  guideShown = true;
  loadPart("#contenuInfos", "page_intro.txt", "#guide");
}

function showPopupInfos(a, b, file) {
  $("#popupmenu").load(file, function () { $("#popupmenu").show(); });
}

function applyInfosVisible() {
  document.body.classList.toggle("noinfos", !infosVisibles);
  var button = document.getElementById("btn2");
  if (button) button.title = infosVisibles ? pageTexts.hide : pageTexts.show;
}

function setSplitterPos(pos) {
  var infos = document.getElementById("infos");
  if (!infos || !(pos > 0)) return;
  var width = document.body.classList.contains("infos-right") ? window.innerWidth - pos : pos;
  infos.style.width = Math.max(160, Math.min(width, window.innerWidth - 200)) + "px";
}

// ---- Tabs, buttons and menus ----

function createTabs() {
  $("#tabbar").load("tabmenu.htm?" + Date.now());
}

function hideAll() {
  $("#popupmenu").hide();
  hideToolTip();
}

function clickOnBtnTabs(direction, a, b, c) {
  var bar = document.getElementById("tabbar");
  if (bar) bar.scrollLeft += direction === 2 ? 120 : -120;
}

var buttonCommands = {btn111: "btns_chart_save", btn112: "popupdiv1", btn115: "btns_chart_openinterp",
                      btn116: "btns_chart_showinfos"};

// A button of the tool bar: its two pictures, its title, and the menu page it
// opens or the command it sends.
function modifyButton_menu(id, imageOver, imageOut, menuPage) {
  var button = document.getElementById(id);
  if (!button) return;
  button.title = __titles__[id] || "";
  button.onmouseover = function () { button.src = imageOver; };
  button.onmouseout = function () { button.src = imageOut; };
  button.onclick = function (e) {
    e.stopPropagation();
    if (menuPage) {
      var r = button.getBoundingClientRect();
      loadPart("#popupmenu", menuPage, "#menu", function () {
        $("#popupmenu").css({left: r.right + 4 + "px", top: r.top + "px"}).show();
      });
    } else if (buttonCommands[id]) {
      _navigate(buttonCommands[id]);
    }
  };
}

$(function () {
  document.addEventListener("click", function () { $("#popupmenu").hide(); });
  var button = document.getElementById("btn2");
  if (button) button.onclick = function (e) {
    e.stopPropagation();
    infosVisibles = !infosVisibles;
    applyInfosVisible();
    _navigate("panelinfos=" + (infosVisibles ? "visible" : "hidden"));
  };
  // The splitter is dragged; its place is told to the program when released.
  var splitter = document.getElementById("splitter"), dragging = false;
  if (splitter) {
    splitter.addEventListener("mousedown", function (e) { if (e.target === splitter) { dragging = true; e.preventDefault(); } });
    document.addEventListener("mousemove", function (e) { if (dragging) setSplitterPos(e.clientX); });
    document.addEventListener("mouseup", function (e) {
      if (!dragging) return;
      dragging = false;
      _navigate("splitbarpos=" + Math.round(e.clientX));
    });
  }
});
