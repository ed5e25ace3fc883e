#pragma once
// Addresses that the diagnostics and messages point users to.
inline constexpr const char* kEmailSuporte = "suporte@ostravelt.com.br";
