-- The demo article database (SQLite), source of artikel.db:
--   sqlite3 artikel.db < artikel.sql
-- The template "Artikelschild" is bound to the table "artikel" through the
-- data source "TavikDemo" that settings.sh defines.
CREATE TABLE artikel (
  nr INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  beschreibung TEXT,
  herkunft TEXT,
  preis_dm TEXT,
  symbol TEXT
);
INSERT INTO artikel VALUES
  (1001, 'Bergkäse', 'würzig, 12 Monate gereift', 'Allgäu', '2,49 DM', 'Bio'),
  (1002, 'Vollmilch 3,5 %', 'frisch, 1 Liter', 'Schwarzwald', '1,29 DM', ''),
  (1003, 'Roggenbrot', 'Sauerteig, 750 g', 'Bäckerei Huber', '3,20 DM', 'Neu'),
  (1004, 'Äpfel Elstar', 'Klasse I, 1 kg', 'Bodensee', '2,99 DM', 'Bio'),
  (1005, 'Rahmspinat', 'tiefgekühlt, 450 g', 'Deutschland', '1,79 DM', 'Tiefkühl'),
  (1006, 'Kaffee Crema', 'ganze Bohne, 500 g', 'Kolumbien', '8,99 DM', 'Preis gesenkt'),
  (1007, 'Olivenöl extra', 'nativ, 0,5 l', 'Kreta', '9,49 DM', 'Angebot'),
  (1008, 'Weißwurst', '4 Stück, 280 g', 'München', '4,59 DM', '');
