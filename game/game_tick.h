// The game tick, handler of tmrKeyBoard (every 10 ms while enabled).
#pragma once

void tmrKeyBoard_Timer();
