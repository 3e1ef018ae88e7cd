#!/bin/sh
# Points the label program's machine-wide settings at this demo folder.
#
# Writes CONFIG_DIR/DORX/Tavik Sorvia.conf (default: demo/config), the file
# that QSettings reads for the system scope when XDG_CONFIG_DIRS starts with
# CONFIG_DIR. Then start the program with
#   XDG_CONFIG_DIRS=CONFIG_DIR TavikSorvia
# Configuration store and symbols come from this folder, stacks are saved
# in demo/stacks.
#
# It also writes CONFIG_DIR/odbc.ini with the data source "TavikDemo" for the
# demo article database artikel.db (SQLite ODBC driver); with
#   ODBCINI=CONFIG_DIR/odbc.ini
# the template "Regalpreis" fills a stack from it ("Mit Datenbank Verbinden").
set -eu
demo=$(cd "$(dirname "$0")" && pwd)
config=${1:-$demo/config}
mkdir -p "$config/DORX"
cat > "$config/DORX/Tavik Sorvia.conf" <<CONF
[Path]
AppPath="$demo/"
SavePath="$demo/stacks/"
SymbolPath="$demo/symbols/"

[Settings]
EuroFactor=1.95583
AutoSave=FALSE
ColorBkGd=FALSE
ODBC=yes
CONF
cat > "$config/odbc.ini" <<INI
[TavikDemo]
Description=Tavik Sorvia demo articles
Driver=SQLite3
Database=$demo/artikel.db
INI
echo "$config/DORX/Tavik Sorvia.conf"
