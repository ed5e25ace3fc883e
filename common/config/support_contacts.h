#pragma once
// Addresses that the diagnostics and messages point users to.
inline constexpr const char* kEmailSuporte = "suporte@ostravelt.com.br";
inline constexpr const char* kUrlPaginaSuporte = "https://www.ostravelt.com.br/suporte";
