#!/usr/bin/env bash
# Regenerates zdump_transitions.tsv from the system's compiled zones (Debian tzdata).
# Each line: zone, UT instant, offset in seconds east (local minus UT) from that instant on,
# for the second before and the second of every transition from 1800 to 2100.
set -euo pipefail
zones=(Europe/Paris Asia/Seoul Asia/Pyongyang Europe/London America/New_York
       Australia/Lord_Howe Africa/Casablanca Europe/Amsterdam Europe/Dublin Europe/Moscow
       Asia/Kolkata Asia/Kathmandu America/St_Johns America/Sao_Paulo Pacific/Apia
       Pacific/Chatham Antarctica/Troll Asia/Tehran America/Santiago Europe/Oslo
       America/Los_Angeles Africa/Cairo Asia/Shanghai Australia/Sydney America/Chicago)
{
  echo "# zdump -v -c 1800,2101 ($(zdump --version | head -1)); tzdata $(dpkg-query -W -f='${Version}' tzdata)"
  for z in "${zones[@]}"; do
    zdump -v -c 1800,2101 "$z" | awk -v z="$z" '
      /NULL/ { next }
      {
        split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", m, " ")
        for (i = 1; i <= 12; i++) mon[m[i]] = i
        off = $NF; sub("gmtoff=", "", off)
        printf "%s\t%04d-%02d-%02dT%s\t%s\n", z, $6, mon[$3], $4, $5, off
      }'
  done
} > zdump_transitions.tsv
