// The program's window and instance.
#include "core/handles.h"

WindowHandle main_window;
InstanceHandle app_instance;
