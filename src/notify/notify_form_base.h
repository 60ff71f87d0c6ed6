#pragma once
// The base of the notification writer's form. The writer is a single form that is never shown;
// until the framework's single form is available it rests on a plain dialog.

#include <QDialog>

using TNotifyFormBase = QDialog;
