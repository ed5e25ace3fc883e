#pragma once
// Addresses that the diagnostics and messages point users to.
inline constexpr const char* kEmailSuporte = "suporte@ostravelt.com.br";
inline constexpr const char* kUrlAccessRuntime = "https://www.microsoft.com/download/details.aspx?id=50040";
inline constexpr const char* kUrlAccessDatabaseEngine = "https://www.microsoft.com/download/details.aspx?id=54920";
inline constexpr const char* kUrlSQLiteDownload = "https://www.sqlite.org/download.html";
inline constexpr const char* kUrlPaginaSuporte = "https://www.ostravelt.com.br/suporte";
