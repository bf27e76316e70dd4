/*
 * Defines the one state object the views share.
 */
#include "ui/view_state.h"

// Zeroed, so videoPane is null until start-up makes the pane.
ViewState view = {};
