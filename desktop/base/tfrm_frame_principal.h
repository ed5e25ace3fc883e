#pragma once
// TfrmFramePrincipal: the base of the six wizard step frames that the main window stacks
// (one visible at a time, each filling the client area). The wizard's navigation calls
// its hooks; a step frame overrides the ones its step needs. Not a QWizard: the program
// keeps its own look. GUI thread only.
#include <QFrame>

class TDMOstravelt;

class TfrmFramePrincipal : public QFrame {
    Q_OBJECT
public:
    TfrmFramePrincipal(TDMOstravelt& dm, QWidget* parent = nullptr);

    // The step became the visible one (after the navigation's own checks).
    virtual void entrarEtapa() {}
    // Whether Next may leave this step now; a refusal has already told the user why.
    virtual bool permiteAvancar() { return true; }

protected:
    TDMOstravelt& dm() const { return dm_; }

private:
    TDMOstravelt& dm_;
};
