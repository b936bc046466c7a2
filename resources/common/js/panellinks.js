// The information panel's cells that answer the mouse (the tonalities strip): a hovered
// cell lightens, and a click sends the cell's command to the program as a page link.
// The panel's pages come in as markup, so their own scripts would never run: the
// functions they call live with the chart page.
function chgColor(cell, command) { cell.style.opacity = "0.75"; }
function RetColor(cell) { cell.style.opacity = "1"; }
function CallLink(command) { _navigate(command); }
