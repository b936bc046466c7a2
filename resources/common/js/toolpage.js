// The program calls these once a technique window's page is in its tab: the row of tab
// buttons, then the window's number.
var numWindow = 0;
function setNumWindow(n) { numWindow = n; }
function createTabs() { $("#tabbar").load("tabmenu.htm?" + Date.now()); }
