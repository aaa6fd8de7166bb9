// zampo: the program. It takes nothing on its command line; everything happens in the window.
#include "frontend/frm_zampo.h"

int main() {
  Form_Load();
  return RunMessageLoop();
}
