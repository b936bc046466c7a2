#pragma once
// Names a careful user's machine will one day hold in a chart, a city or a file:
// markup that would run a script, answer a box or leave the page if a page took
// it for its own. Every script in them sets `top.pwned` and goes to
// "yes_clicked", so a page that ran one shows it (the variable, a command, the
// box's answer). Header-only, shared by the tests of every place a name reaches a
// page.
#include <QString>
#include <vector>

inline const std::vector<QString>& HostileNames() {
  static const std::vector<QString> names = {
      QStringLiteral("</script><script>top.pwned=1;top.location='yes_clicked'</script>"),
      QStringLiteral("<svg/onload=top.pwned=1;top.location='yes_clicked'>"),
      QStringLiteral("<img src=\"x\"/onerror=top.pwned=1;top.location='yes_clicked'>"),
      QStringLiteral("<scr<script>ipt>top.pwned=1;top.location='yes_clicked'</scr</script>ipt>"),
      QStringLiteral("<meta http-equiv=refresh content=\"0;url=yes_clicked\">"),
      QStringLiteral("<details open ontoggle=top.pwned=1;top.location='yes_clicked'>x</details>"),
      QStringLiteral("<iframe srcdoc=\"<script>top.pwned=1;top.location='yes_clicked'</script>\"></iframe>"),
      QStringLiteral("Jean \"le Grand\" d'Arc' onmouseover='top.pwned=1' x=\""),
      QStringLiteral("Tom &amp; L\u00e9a &lt;b&gt; \\\" \u2028 fin"),
  };
  return names;
}

// The elements that an unescaped name would have made in a page.
inline const char* kInjectedElements = "script,svg,img,meta,details,iframe,[onmouseover]";
