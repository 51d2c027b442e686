// The upgrade of an older company file to the program's database
// version: the three steps by version boundary, the fields each adds to
// the stored tables, and applying the chosen steps with the new version
// stamp as one unit of work.
//
// Invariant: a file is stamped with the program's version only in the
// same transaction that added every field of the chosen steps; when a
// field cannot be added nothing of the run stays, the stamp included.
//
// Not here: the window that offers the steps and ends the program after
// a failed step.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

struct UpdateField {
    QString table;
    QString name;
    uint8_t typeCode; // 2 Byte, 4 Long, 10 Text
    int16_t size;     // Text only
};

struct UpdateStep {
    float below;             // offered while the file's version is below this
    QString caption;         // the step's box caption, also its failure message
    QList<UpdateField> fields;
    bool stopAtFirstFailure; // step 1 stops at its first field that fails
};

// The three steps in the order they are applied.
const QList<UpdateStep> &DatabaseUpdateSteps();

// The version the open session's file is stamped with, from the first
// genel row; 2003.0 when there is none (a versiyon without value reads
// as 0). hasRow tells which. A file that cannot be read is reported to
// the user ("Kayıtlar Okunamadı. ..."), and LastMoveFailed(gGenelRs) is
// then true.
float StoredDatabaseVersion(bool *hasRow = nullptr);

// True when step index (0..2) is offered to a file of that version;
// compared in single precision, so a file stamped 2003.2 is not below
// 2003.2.
bool IsUpdateStepOffered(int index, float fileVersion);

enum class UpdateOutcome {
    Done,         // fields added, version stamped, session open again
    StepFailed,   // a field of failedStep could not be added; nothing kept,
                  // the session is closed
    CannotOpen,   // the file could not be opened alone; nothing changed,
                  // the session is open again when it could be reopened
    NotStored,    // the fields and the stamp could not be committed;
                  // nothing changed, the session is open again
    CannotReopen, // stored, but the session could not be opened again
};

struct UpdateResult {
    UpdateOutcome outcome = UpdateOutcome::Done;
    int failedStep = -1; // index of the step that failed
    bool fileInUse = false; // StepFailed, NotStored: another computer held the
                            // file past the busy wait (WriteFailureText)
};

// Closes the company session, opens the file alone, adds the fields of
// the chosen steps (indexes 0..2, applied in order) and stamps
// kDatabaseVersion in one transaction, then opens the session again
// (which also creates any missing table). After StepFailed the session
// stays closed, for the caller ends the program.
UpdateResult ApplyDatabaseUpdate(const QList<int> &steps);
