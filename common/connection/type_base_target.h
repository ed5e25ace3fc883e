#pragma once
// The database kinds as an enumeration, for the settings pages and the DDL of a target
// (tbGeral: settings that belong to no kind; tbNone: none chosen).
enum class TTypeBaseTarget {
    tbFirebird, tbSQLServer, tbInterbase, tbMySQL, tbPostgreSQL, tbOracle,
    tbAccess, tbGeral, tbCSV, tbSQLite, tbNone, tbODBC
};
