#pragma once
// Empty databases that many tests start from, made once per test run and copied into each
// test's folder: copying a file takes a fraction of the time that creating the database takes.
// A model lies in the temporary folder (each run of scripts/test.sh has its own) under a name
// that changes with what it holds, and is made, under a lock, by whichever test process needs
// it first (each test runs in a process of its own).
#include <QString>
#include <functional>

// The path of the model called name; make(path) creates it at path when it is missing, and
// throws std::runtime_error when it cannot.
QString sharedModel(const QString& name, const std::function<void(const QString& path)>& make);

// A copy of the model at path, readable and writable by its owner and group; returns path.
// Throws std::runtime_error when the copy cannot be made.
QString copyOfSharedModel(const QString& model, const QString& path);
