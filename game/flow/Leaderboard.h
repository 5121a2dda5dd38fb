// The rating buttons' sequence: activate the games services, sign in, report the stored best score,
// and show the leaderboard once the report has gone through.
#pragma once

void ShowBestScoreOnLeaderboard();
