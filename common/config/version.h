#pragma once
// Version text shown by both programs and compared by the update check.
inline constexpr const char* kVersaoSistema = "5.9.2";
