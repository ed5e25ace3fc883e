#pragma once
// Which side of a project a routine works on: the source, the target or both.
enum class TTypeConnection { tcOrigem, tcDestino, tcAll };
