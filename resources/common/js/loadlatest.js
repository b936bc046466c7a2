// Loads a file of the program into an element. Of several loads asked one after the other
// (a month stepped twice, a list refreshed as it loads), the last one asked is the one shown,
// whichever file arrives last; an earlier answer is dropped.
var loadsAsked = {};

// A page loaded into an element brings its style sheets, written for that page shown alone:
// their rules for the page itself (html, body: its margins, its height, its scrolling) would
// move the page it is put into, its tab row half under the window's top and a scroll bar
// beside it. They are left out; every other rule stays, its pictures named from its sheet.
function withoutPageRules(css, sheet) {
  css = css.replace(/\/\*[\s\S]*?\*\//g, "");
  if (sheet)
    css = css.replace(/url\(\s*(["']?)([^"')]+)\1\s*\)/g, function (all, quote, address) {
      try { return "url(\"" + new URL(address, sheet).href + "\")"; } catch (e) { return all; }
    });
  return css.replace(/([^{}]*)\{([^{}]*)\}/g, function (all, selectors, body) {
    var kept = selectors.split(",").map(function (s) { return s.trim(); }).filter(function (s) {
      return s && !/^(html|body)([.#:\[][^\s>+~]*)?$/i.test(s);
    });
    return kept.length ? kept.join(", ") + "{" + body + "}" : "";
  });
}
function keepPageInPlace(element) {
  element.querySelectorAll("style").forEach(function (style) {
    style.textContent = withoutPageRules(style.textContent, null);
  });
  element.querySelectorAll("link").forEach(function (link) {
    if (!/(^|\s)stylesheet(\s|$)/i.test(link.rel || "")) return;
    var href = link.href, style = document.createElement("style");
    link.parentNode.replaceChild(style, link);
    var request = new XMLHttpRequest();
    request.open("GET", href);
    request.onload = function () { style.textContent = withoutPageRules(request.responseText || "", href); };
    request.send();
  });
}

function loadInto(id, file, done) {
  var mine = (loadsAsked[id] || 0) + 1;
  loadsAsked[id] = mine;
  $.ajax({url: encodeURI(file), dataType: "html"}).always(function (answer, status) {
    if (loadsAsked[id] !== mine) return;
    var element = document.getElementById(id);
    if (element && status === "success") {
      $(element).html(answer);
      keepPageInPlace(element);
    }
    if (element) element.setAttribute("data-page", status === "success" ? file : "");
    if (done) done(status);
  });
}
