/* How other programs find the running program: the control panel's window
   (a second start of the program finds it by these; pwmctl, when it meets a
   version of the program that serves no pipe), and the named event that a
   copy of the program holds in its session from its start on. Plain
   #defines, for the resource compiler too. */
#pragma once

#define R412_PANEL_TITLE "R412 PWM Control"
#define R412_PANEL_CLASS "#32770"
#define R412_RUNNING_COPY_EVENT "Local\\R412_PWM_Utility"
