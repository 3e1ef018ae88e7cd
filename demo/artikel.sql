-- The demo article database (SQLite), source of artikel.db:
--   sqlite3 artikel.db < artikel.sql
-- The template "Regalpreis" (layout "Regal") is bound to the table "artikel"
-- through the data source "TavikDemo" that settings.sh defines.
CREATE TABLE artikel (
  nr INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  inhalt TEXT,
  preis_dm TEXT,
  preis_euro TEXT,
  symbol TEXT
);
INSERT INTO artikel VALUES
  (1001, 'Bergkäse', 'würzig, 12 Monate gereift, 200 g', '2,49 DM', '€ 1,27', 'Bio'),
  (1002, 'Vollmilch 3,5 %', '1 Liter', '1,29 DM', '€ 0,66', ''),
  (1003, 'Roggenbrot', 'Sauerteig, 750 g', '3,20 DM', '€ 1,64', 'Neu'),
  (1004, 'Äpfel Elstar', 'Klasse I, 1 kg', '2,99 DM', '€ 1,53', 'Bio'),
  (1005, 'Rahmspinat', 'tiefgekühlt, 450 g', '1,79 DM', '€ 0,92', 'Tiefkühl'),
  (1006, 'Kaffee Crema', 'ganze Bohne, 500 g', '8,99 DM', '€ 4,60', 'Preis gesenkt'),
  (1007, 'Olivenöl extra', 'nativ, 0,5 l', '9,49 DM', '€ 4,85', 'Angebot'),
  (1008, 'Weißwurst', '4 Stück, 280 g', '4,59 DM', '€ 2,35', '');
