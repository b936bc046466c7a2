-- Short texts of page buttons by identifier: Str the French wording, StrE the
-- English one (the chart page's calculation buttons "btn103" … "btn116").
CREATE TABLE RscString (
  Ident TEXT NOT NULL,
  Str TEXT,
  StrE TEXT
);
CREATE UNIQUE INDEX RscString_by_ident ON RscString (lower(trim(Ident)));
