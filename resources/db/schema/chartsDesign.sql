-- Chart designs, one row per design: indx is the design number that the setting
-- ChartType selects; Name, EnName and Portugais its display names (French,
-- English, Portuguese); Bitmap a preview picture. The rows are read in table order.
CREATE TABLE chartsDesign (
  indx INTEGER PRIMARY KEY,
  Name TEXT,
  EnName TEXT,
  Portugais TEXT,
  Bitmap BLOB
);
