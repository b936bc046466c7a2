-- Chart designs, one row per drawing element: indx is the design number
-- (chartsDesign.indx), Index2 the element's place in its design (the renderer walks
-- the rows in Index2 order), Figure the element kind 0..65, Color and BkColor its pen
-- and fill colours (a palette index 0..37 or a colour value, red in the low byte),
-- X, Y, W, H, R its geometry in world units and Thick its pen width; Texture the file
-- name of its picture. A kind-49 row (the twelve coloured sign sectors) keeps the
-- colours of signs 1 and 2 in Color and BkColor, of signs 5 to 8 in W, H, R and Thick,
-- and those of signs 9, 10, 11, 12, 3 and 4 as six hexadecimal digits each in Texture.
-- charts_backup holds the copy the chart designer can go back to; charts_shipped, the
-- designs as shipped, is made from these rows once they are loaded (after/).
CREATE TABLE charts (
  indx INTEGER NOT NULL,
  Index2 INTEGER NOT NULL,
  Figure INTEGER NOT NULL,
  Color INTEGER,
  BkColor INTEGER,
  X INTEGER,
  Y INTEGER,
  W INTEGER,
  H INTEGER,
  R INTEGER,
  Thick INTEGER,
  Texture TEXT
);
CREATE INDEX charts_by_design ON charts (indx, Index2);
CREATE TABLE charts_backup (
  indx INTEGER NOT NULL,
  Index2 INTEGER NOT NULL,
  Figure INTEGER NOT NULL,
  Color INTEGER,
  BkColor INTEGER,
  X INTEGER,
  Y INTEGER,
  W INTEGER,
  H INTEGER,
  R INTEGER,
  Thick INTEGER,
  Texture TEXT
);
CREATE INDEX charts_backup_by_design ON charts_backup (indx, Index2);
