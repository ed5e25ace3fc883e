#pragma once
// The raw reserved-word tables of each database family (data only; see reserved_words.h
// for the routines that hand them out and for which list serves which kind).
#include <array>

namespace palavras_reservadas {
extern const std::array<const char*, 124> kSQLite;
extern const std::array<const char*, 320> kFirebird;      // Firebird and InterBase
extern const std::array<const char*, 185> kSQLServer;
extern const std::array<const char*, 213> kMySQL;
extern const std::array<const char*, 292> kAccess;        // also CSV, Excel and ODBC
extern const std::array<const char*, 614> kPostgreSQL;
extern const std::array<const char*, 1828> kOracle;
}  // namespace palavras_reservadas
