// Buttons whose picture changes under the mouse: the picture named `name` shows `src`
// until the mouse leaves, then its own picture comes back.
var _swappedImages = [];
function MM_swapImage(name, unused, src) {
  var img = document.images[name] || document.getElementsByName(name)[0];
  if (!img) return;
  _swappedImages.push({ img: img, src: img.getAttribute("src") });
  img.setAttribute("src", src);
}
function MM_swapImgRestore() {
  while (_swappedImages.length) {
    var s = _swappedImages.pop();
    s.img.setAttribute("src", s.src);
  }
}
// Loads the pictures shown under the mouse ahead, so that the first swap does not flicker.
function MM_preloadImages() {
  for (var i = 0; i < arguments.length; ++i) new Image().src = arguments[i];
}
