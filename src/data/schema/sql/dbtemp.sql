-- The template database: the three tables every new database starts from (patients, visits and the
-- pictures and files of visits). The upgrade that runs after every connection creates all other tables
-- and adds the remaining columns of these three.
-- Same column conventions as the upgrade: text columns compare with PL_CI and their length is enforced;
-- dates are ISO text. The template holds no rows. A new row's entry time (DATAWPR) is the local time of its
-- insert unless the insert gives one.

CREATE TABLE kartoteka (
  IDKARTY INTEGER PRIMARY KEY AUTOINCREMENT,
  NAZWISKO VARCHAR(100) COLLATE PL_CI CHECK(length(NAZWISKO)<=100),
  IMIE VARCHAR(100) COLLATE PL_CI CHECK(length(IMIE)<=100),
  PESEL VARCHAR(20) COLLATE PL_CI CHECK(length(PESEL)<=20),
  ADRES VARCHAR(255) COLLATE PL_CI CHECK(length(ADRES)<=255),
  TELEFON VARCHAR(100) COLLATE PL_CI CHECK(length(TELEFON)<=100),
  EMAIL VARCHAR(100) COLLATE PL_CI CHECK(length(EMAIL)<=100),
  NOTATKI TEXT COLLATE PL_CI,
  GRUPA VARCHAR(100) COLLATE PL_CI CHECK(length(GRUPA)<=100),
  DATAWPR DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')),
  NRKARTY INTEGER,
  PREFIXKARTY VARCHAR(10) COLLATE PL_CI CHECK(length(PREFIXKARTY)<=10)
);
CREATE INDEX kartoteka_nazwisko_imie ON kartoteka(NAZWISKO, IMIE);

CREATE TABLE wizyty (
  IDWIZYTY INTEGER PRIMARY KEY AUTOINCREMENT,
  IDKARTYWIZYTY INTEGER,
  DATAWIZYTY DATETIME,
  OPIS TEXT COLLATE PL_CI,
  ZALECENIA TEXT COLLATE PL_CI,
  KOSZT INTEGER,
  datawpr DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime'))
);
CREATE INDEX wizyty_idkartywizyty ON wizyty(IDKARTYWIZYTY);

CREATE TABLE zdjecia (
  IDZDJECIA INTEGER PRIMARY KEY AUTOINCREMENT,
  IDWIZYTYZDJECIA INTEGER,
  NAZWA VARCHAR(255) COLLATE PL_CI CHECK(length(NAZWA)<=255),
  -- a full path: longer than Jet's 255 characters on this platform
  SCIEZKA TEXT COLLATE PL_CI
);
CREATE INDEX zdjecia_idwizytyzdjecia ON zdjecia(IDWIZYTYZDJECIA);
