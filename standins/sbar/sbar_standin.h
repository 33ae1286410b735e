// A stand-in "SCROLLBAR" class for hosts of the view window: view windows create two scroll bar
// children and fail without the class. Registered only while w16 USER has none of its own.
#pragma once

// Registers the stand-in class unless a "SCROLLBAR" class exists; true when one exists after.
bool kvsbar_standin_register();
