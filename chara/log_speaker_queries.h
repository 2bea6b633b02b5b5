#pragma once
// Answers the log lines' speaker queries from the character manager.

// Installs the queries (the manager does it when it is created).
void InstallLogSpeakerQueries();
