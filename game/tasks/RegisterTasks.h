#pragma once

// The task framework and the four daily tasks.
void RegisterTasks();
