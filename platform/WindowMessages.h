#pragma once
// Numbers of the messages by which windows ask the main window to act, with
// their parameters. w and l are the two parameters of a message (TMessage::w,
// TMessage::l). Texts travel as QString values and records as copies; a window
// is named by its stable TWindowId, never by a position in a list. "sent" marks
// the messages whose sender needs the effect before it goes on; the others are
// posted.
#include <QtGlobal>

// Handled by the main window.
constexpr quint32 WM_CHANGEDIVISION = 0x0F8C;  // w division code: changes the divisional chart of the current chart

constexpr quint32 WM_STATUSTEXT = 0x5DDA;  // l text, sent
constexpr quint32 WM_SETTRANSITSTEP = 0x5DDB;  // w chart kind, l step unit 0 day, 1 month, 2 year
constexpr quint32 WM_CLOSEWINDOW = 0x5DDD;  // w window id
constexpr quint32 WM_CHARTMODELSCHANGED = 0x5DDE;  // l rectangle (QRect)
constexpr quint32 WM_ORBSCHANGED = 0x5DE0;  // none
constexpr quint32 WM_OPENTEXTOPTIONS = 0x5DE2;  // w window id
constexpr quint32 WM_SHOWINFOPAGE = 0x5DE4;  // l page text
constexpr quint32 WM_REDRAWACTIVE = 0x5DE7;  // none, sent
constexpr quint32 WM_TRUTINERESULT = 0x5DEB;  // w 1 or 0, l trutine result
constexpr quint32 WM_OPENLUNATIONCHART = 0x5DEC;  // ignored
constexpr quint32 WM_REFRESHMENUS = 0x5DED;  // w force, l chart-menu hint
constexpr quint32 WM_OPENECLIPSECHARTS = 0x5DEE;  // w second chart record (a copy), l chart record (a copy)
constexpr quint32 WM_INTERPWINDOWACTIVE = 0x5DEF;  // none
constexpr quint32 WM_OPENCHARTFORDATE = 0x5DF0;  // w chart record (a copy), l window id of the source chart
constexpr quint32 WM_SHOWCHARTINFO = 0x5DF1;  // none; no sender
constexpr quint32 WM_OPENINTERPFILE = 0x5DF4;  // w title, l HTML file; no sender
constexpr quint32 WM_ASPECTINTERP = 0x5DF5;  // none
constexpr quint32 WM_REACTIVATECHILD = 0x5DF6;  // none; no sender
constexpr quint32 WM_SHOWDOCUMENT = 0x5DF7;  // w title, l page
constexpr quint32 WM_ASPECTCHARTINTERP = 0x5DF8;  // w source chart record (a copy), l chart record (a copy)
constexpr quint32 WM_SAVEWINDOWCHARTIMAGE = 0x5DFA;  // w file, l window id; no sender
constexpr quint32 WM_SETINFOWINDOWVISIBLE = 0x5DFB;  // l 0 or 1
constexpr quint32 WM_SHOWOPTIONSDIALOG = 0x5DFC;  // none; no sender
constexpr quint32 WM_SAVEEVENTIMAGE = 0x5DFD;  // w file, l chart record (a copy); no sender
constexpr quint32 WM_MULTICHARTSDIALOG = 0x5DFE;  // none; no sender
constexpr quint32 WM_SHOWCHARTDESIGNS = 0x5DFF;  // none
constexpr quint32 WM_NOCHARTCHECK = 0x5E00;  // none
constexpr quint32 WM_TOGGLELOCALSPACE = 0x5E09;  // none
constexpr quint32 WM_SHOWINTROPAGE = 0x5E0A;  // none
constexpr quint32 WM_CALLINTERP = 0x5E0B;  // w point or element code, l page kind 0, 2-6
constexpr quint32 WM_SHOWWINDOWLIST = 0x5E0C;  // none
constexpr quint32 WM_SHOWINFOTEXT = 0x5E0E;  // l page file
constexpr quint32 WM_ACK_5E0F = 0x5E0F;  // none; no sender
constexpr quint32 WM_IGNORED_5E10 = 0x5E10;  // none; no sender
constexpr quint32 WM_IGNORED_5E12 = 0x5E12;  // none; no sender
constexpr quint32 WM_UPDATELOCALSPACEMENU = 0x5E13;  // none; no sender
constexpr quint32 WM_FORWARDPAGECOMMAND = 0x5E15;  // l text "openlink:" + chart file
constexpr quint32 WM_CLEARMAINFLAG = 0x5E16;  // none; no sender
constexpr quint32 WM_REDRAWWINDOW = 0x5E1A;  // l window id
constexpr quint32 WM_REDRAWCHARTPAGE = 0x5E1D;  // w 1, l 1
constexpr quint32 WM_HISTORYCLEARED = 0x5E1E;  // none, sent
constexpr quint32 WM_CALCSOLARRETURN = 0x5E1F;  // none
constexpr quint32 WM_SHOWINFOPANEL65 = 0x5E22;  // none; no sender
constexpr quint32 WM_PRINTTEXT = 0x5E23;  // w variant, l text; no sender
constexpr quint32 WM_CLASSICCHART = 0x5E25;  // none; no sender
constexpr quint32 WM_OPENCHARTBYNAME = 0x5E26;  // l text; no sender
constexpr quint32 WM_PLANETARYPERIODS = 0x5E27;  // none, sent
constexpr quint32 WM_BRINGTOFRONT = 0x5E28;  // none, sent by a second instance
constexpr quint32 WM_SAVECHARTAS = 0x5E29;  // no sender
constexpr quint32 WM_ACK_5E2B = 0x5E2B;  // none; no sender
constexpr quint32 WM_SHORTCUTKEY = 0x5E2C;  // w virtual-key code, l modifier 0 Ctrl, 1 Alt, 2 left Shift, 3 none
constexpr quint32 WM_SHOWBIRTHDAYS = 0x5E2D;  // w 1 or other
constexpr quint32 WM_RESETCHART = 0x5E34;  // none, sent by the chart designer
constexpr quint32 WM_SHOWTUTORIAL = 0x5E35;  // none
constexpr quint32 WM_HORARYCHART = 0x5E37;  // none
constexpr quint32 WM_SETHELIOCENTRIC = 0x5E38;  // l 1 on, else off
constexpr quint32 WM_CALCTRANSITS = 0x5E39;  // l 167 or other
constexpr quint32 WM_CALCPROGRESSIONS = 0x5E3A;  // none
constexpr quint32 WM_RSANALYSISPROGRESS = 0x5E3B;  // w progress text, l count, sent
constexpr quint32 WM_BESTCITYSTEP = 0x5E3C;  // none, sent
constexpr quint32 WM_MONTHCALENDAR = 0x5E3D;  // none
constexpr quint32 WM_OPENOPTIONSPAGE = 0x5E40;  // w page; no sender
constexpr quint32 WM_IGNORED_5E41 = 0x5E41;  // none; no sender
constexpr quint32 WM_OPENCONFIGURATION = 0x5E43;  // none; no sender
constexpr quint32 WM_RUNPAGECOMMAND = 0x5E44;  // w value, l command text
constexpr quint32 WM_OPENFILEATOM = 0x5EA1;  // l file name text, sent by a second instance
constexpr quint32 WM_HELPCLOSED = 0x5EA2;  // none
constexpr quint32 WM_CHARTPAGEREADY = 0x5EA3;  // none
constexpr quint32 WM_CHANGEIFRAME = 0x5EA4;  // l text, sent
constexpr quint32 WM_RUNSCRIPT = 0x5EA5;  // l script text
constexpr quint32 WM_SHOWHTMLFILE = 0x5EA6;  // w script, l HTML file
constexpr quint32 WM_CLOSEDOCREFRESH = 0x5EA7;  // w window id
constexpr quint32 WM_REMOVEWINDOW = 0x5EA8;  // w window id, sent
constexpr quint32 WM_CLOSEDOCTAB = 0x5EAB;  // w window id
constexpr quint32 WM_OPENOPTIONSPAGE12 = 0x5EAC;  // none, sent
constexpr quint32 WM_RETURNOPTIONS = 0x5EAD;  // none
constexpr quint32 WM_PAGECOMMAND = 0x5EAE;  // w sub-code, l command text
constexpr quint32 WM_SETWHEELDIVISION = 0x5EAF;  // w wheel, l division code
constexpr quint32 WM_DIAL90STEP = 0x5EB0;  // w 1 previous, 2 next, 3 increment; l increment choice
constexpr quint32 WM_OPENPAGEINTAB = 0x5EB1;  // w window id, l text "openfname:" + file
constexpr quint32 WM_TRANSITDATECHANGED = 0x5EB3;  // none
constexpr quint32 WM_RESETDIVISION = 0x5EB5;  // none
constexpr quint32 WM_CHARTPAGEOPTION = 0x5EB6;  // w text, l value
constexpr quint32 WM_ACTIVATEPAGEWINDOW = 0x5EB7;  // l text
constexpr quint32 WM_ZOOMPOSITION = 0x5EB8;  // l text
constexpr quint32 WM_FINDTEXT = 0x5EB9;  // none
constexpr quint32 WM_STEPFORWARD = 0x5EBA;  // none
constexpr quint32 WM_CHANGERSCITY = 0x5EBB;  // none
constexpr quint32 WM_TOGGLEPRECOPTION = 0x5EBC;  // none
constexpr quint32 WM_MAILINTERP = 0x5EBD;  // none
constexpr quint32 WM_SHOWRSPANEL = 0x5EBE;  // l text
constexpr quint32 WM_NATALINTERP = 0x5EBF;  // none
constexpr quint32 WM_TOGGLEINFOPANEL = 0x5EC0;  // none
constexpr quint32 WM_CLOSECHART = 0x5EC1;  // none
constexpr quint32 WM_REFRESHINFOPANEL = 0x5EC2;  // none
constexpr quint32 WM_FIXEDSTARINFO = 0x5EC3;  // w, l texts
constexpr quint32 WM_LUMINARYINFO = 0x5EC4;  // w 0 Moon sign, 1 Sun sign, 2 Moon phase
constexpr quint32 WM_STEPBACKWARD = 0x5EC5;  // none
constexpr quint32 WM_SETCHARTJULDATE = 0x5EC6;  // l text
constexpr quint32 WM_SHOWINFOPANELKIND = 0x5EC7;  // w kind, l text
constexpr quint32 WM_CLOSEELEMENTSLIFE = 0x5EC8;  // none
constexpr quint32 WM_SETTRANSITDATE = 0x5EC9;  // w offset, l text
constexpr quint32 WM_SHOWTABLE = 0x5ECA;  // l command text
constexpr quint32 WM_BOOKEPHEMCOMMAND = 0x5ECC;  // w window id, l text
constexpr quint32 WM_INTERPMENU = 0x5ECD;  // l text
constexpr quint32 WM_ADDDOCTAB = 0x5ECE;  // w 1 hidden, l window id, sent
constexpr quint32 WM_SETTABPAGE = 0x5ECF;  // l page address, sent
constexpr quint32 WM_NEWPAGETAB = 0x5ED0;  // l page, sent
constexpr quint32 WM_UPDATETABOFWINDOW = 0x5ED1;  // w window id, sent
constexpr quint32 WM_PRINTHTMLFILE = 0x5ED2;  // w 1, l HTML file
constexpr quint32 WM_PRINTCALENDARCHART = 0x5ED3;  // l file
constexpr quint32 WM_PRINTEPHEMGRAPH = 0x5ED4;  // none
constexpr quint32 WM_MAILHTMLPAGE = 0x5ED5;  // w 1, l HTML file

// Sent by some windows, handled by none (kept so that their senders name them).
constexpr quint32 WM_UNHANDLED_5DDF = 0x5DDF;
constexpr quint32 WM_UNHANDLED_5DE9 = 0x5DE9;
constexpr quint32 WM_UNHANDLED_5DF2 = 0x5DF2;
constexpr quint32 WM_UNHANDLED_5E08 = 0x5E08;
constexpr quint32 WM_UNHANDLED_5E11 = 0x5E11;
constexpr quint32 WM_UNHANDLED_5E24 = 0x5E24;
constexpr quint32 WM_UNHANDLED_5E2E = 0x5E2E;

// Messages to other windows.
constexpr quint32 WM_SETMODALRESULT = 0x047C;       // to an HTML message box: l the box's answer
constexpr quint32 WM_TABACTIVATED = 0x046E;         // to a world-map window: its tab became the current one
constexpr quint32 WM_MAPFREEZEDATA = 0x0478;        // to a world-map window: chosen in the window list
constexpr quint32 WM_TEXTOPTIONSCLOSED = 0x5E19;    // back to the window named in WM_OPENTEXTOPTIONS
constexpr quint32 WM_LETMESSAGESRUN = 0x5E3F;       // to an interpretation window: process pending messages
constexpr quint32 WM_SCANFOLDERNAME = 0x5DD9;       // to the splash of a folder scan: l folder path or waiting text
constexpr quint32 WM_SHOWCITYONMAP = 0x5EB4;        // to a map window: show the current city
constexpr quint32 WM_MAILINFOPAGE = 0x5ECB;         // an information window to itself: mail its page
constexpr quint32 WM_PROCESSORDERS = 0x8100;       // the order tool to itself: process the order list just read

// True for the numbers of the main window's own range.
constexpr bool IsMainWindowMessage(quint32 id) { return id >= 0x5DDA && id <= 0x5ED5; }

