// Loads a file of the program into an element. Of several loads asked one after the other
// (a month stepped twice, a list refreshed as it loads), the last one asked is the one shown,
// whichever file arrives last; an earlier answer is dropped.
var loadsAsked = {};
function loadInto(id, file, done) {
  var mine = (loadsAsked[id] || 0) + 1;
  loadsAsked[id] = mine;
  $.ajax({url: encodeURI(file), dataType: "html"}).always(function (answer, status) {
    if (loadsAsked[id] !== mine) return;
    var element = document.getElementById(id);
    if (element && status === "success") $(element).html(answer);
    if (element) element.setAttribute("data-page", status === "success" ? file : "");
    if (done) done(status);
  });
}
