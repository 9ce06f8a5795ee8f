<?xml version="1.0" encoding="UTF-8"?>
<!--
  Settings, translations and value lists of Vantrel.

  Texts are looked up by their source text (CLE) in the language chosen in
  the main window; the program shows the TEXTE of the entry. Window
  captions use the control's name as CLE. Letter case does not matter;
  write a CLE without blanks around it.

  To add a language: copy one LANGUE element of MESSAGES and one of LISTES,
  set NOM of both copies to the language's name as the language list is to
  show it, and translate every TEXTE. Keep CLE, POSITION, CODE and DEFAUT as
  they are. See README.md beside this file in the source tree.
-->
<Configuration>
  <Splash>true</Splash>
  <Maintenance>false</Maintenance>
  <Langue>English</Langue>
  <NomProgramme>every-day-mode.prg</NomProgramme>
  <Conf DAYLIGHT_SAVING="1" OF_ETE_HIVER="60" OF_MOIS_ETE="3" OF_MOIS_HIVER="10" OF_HEURE_ETE="2" OF_HEURE_HIVER="3" OF_JOUR_ETE="87" OF_JOUR_HIVER="87"/>
  <MESSAGES>
    <LANGUE NOM="English">
      <MESSAGE><CLE>MnuMode</CLE><TEXTE>Settings</TEXTE></MESSAGE>
      <MESSAGE><CLE>mnurapport</CLE><TEXTE>Production report</TEXTE></MESSAGE>
      <MESSAGE><CLE>nmuBootLoad</CLE><TEXTE>Change firmware version</TEXTE></MESSAGE>
      <MESSAGE><CLE>mnuPLC</CLE><TEXTE>Output programming</TEXTE></MESSAGE>
      <MESSAGE><CLE>MnuConnect</CLE><TEXTE>Connect</TEXTE></MESSAGE>
      <MESSAGE><CLE>mnuAide</CLE><TEXTE>?</TEXTE></MESSAGE>
      <MESSAGE><CLE>mnuApropos</CLE><TEXTE>About</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label17</CLE><TEXTE>Language</TEXTE></MESSAGE>
      <MESSAGE><CLE>Lire</CLE><TEXTE>Read settings</TEXTE></MESSAGE>
      <MESSAGE><CLE>Ecrire</CLE><TEXTE>Write settings</TEXTE></MESSAGE>
      <MESSAGE><CLE>SetTime</CLE><TEXTE>Set time</TEXTE></MESSAGE>
      <MESSAGE><CLE>Sortir</CLE><TEXTE>Quit</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameInformations</CLE><TEXTE>Device</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelVersion</CLE><TEXTE>Version</TEXTE></MESSAGE>
      <MESSAGE><CLE>Version</CLE><TEXTE>--</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label1</CLE><TEXTE>Serial number</TEXTE></MESSAGE>
      <MESSAGE><CLE>NumeroSerie</CLE><TEXTE>--</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label2</CLE><TEXTE>Programming date</TEXTE></MESSAGE>
      <MESSAGE><CLE>DateProgrammation</CLE><TEXTE>--</TEXTE></MESSAGE>
      <MESSAGE><CLE>lblCurrentTime</CLE><TEXTE>Device time</TEXTE></MESSAGE>
      <MESSAGE><CLE>txtCurrentTime</CLE><TEXTE>--</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelBatterie</CLE><TEXTE>Battery voltage (Volts)</TEXTE></MESSAGE>
      <MESSAGE><CLE>Batterie</CLE><TEXTE>--</TEXTE></MESSAGE>
      <MESSAGE><CLE>VMIN</CLE><TEXTE>Min.</TEXTE></MESSAGE>
      <MESSAGE><CLE>VMAX</CLE><TEXTE>Max.</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelILS</CLE><TEXTE>ILS</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameMonitoringSorties</CLE><TEXTE>Output monitoring</TEXTE></MESSAGE>
      <MESSAGE><CLE>NomSortie</CLE><TEXTE>Output</TEXTE></MESSAGE>
      <MESSAGE><CLE>Activer</CLE><TEXTE>Activate</TEXTE></MESSAGE>
      <MESSAGE><CLE>ArretProgramme</CLE><TEXTE>Stop program</TEXTE></MESSAGE>
      <MESSAGE><CLE>Continu</CLE><TEXTE>Continuous reading</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameManualActionDelay</CLE><TEXTE>Manual action delay (s)</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelManualActionDelayTime</CLE><TEXTE>(2...65535 secs)</TEXTE></MESSAGE>
      <MESSAGE><CLE>Close</CLE><TEXTE>Closed</TEXTE></MESSAGE>
      <MESSAGE><CLE>Open</CLE><TEXTE>Open</TEXTE></MESSAGE>
      <MESSAGE><CLE>Electro Vanne Bist.</CLE><TEXTE>Bistable valve</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label16</CLE><TEXTE>Counters</TEXTE></MESSAGE>
      <MESSAGE><CLE>Labelctn</CLE><TEXTE>Last override</TEXTE></MESSAGE>
      <MESSAGE><CLE>Power on reset</CLE><TEXTE>Power-on resets</TEXTE></MESSAGE>
      <MESSAGE><CLE>CRC errors</CLE><TEXTE>CRC errors</TEXTE></MESSAGE>
      <MESSAGE><CLE>Brown out errors</CLE><TEXTE>Brown-out resets</TEXTE></MESSAGE>
      <MESSAGE><CLE>Watch dog errors</CLE><TEXTE>Watchdog resets</TEXTE></MESSAGE>
      <MESSAGE><CLE>Soft Resets</CLE><TEXTE>Software resets</TEXTE></MESSAGE>
      <MESSAGE><CLE>DaylightFrame</CLE><TEXTE>Daylight saving</TEXTE></MESSAGE>
      <MESSAGE><CLE>EnableDaylightSaving</CLE><TEXTE>Enable</TEXTE></MESSAGE>
      <MESSAGE><CLE>Labeldelta</CLE><TEXTE>Daylight saving adjustment (mn)</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameSummer</CLE><TEXTE>Summer</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameWinter</CLE><TEXTE>Winter</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelMoisEte</CLE><TEXTE>Month</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelsemaineEte</CLE><TEXTE>Week number</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelJour</CLE><TEXTE>Day</TEXTE></MESSAGE>
      <MESSAGE><CLE>Labelheure</CLE><TEXTE>Hour</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameMaintenance</CLE><TEXTE>Maintenance</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label15</CLE><TEXTE>Enter the serial number</TEXTE></MESSAGE>
      <MESSAGE><CLE>Programmer</CLE><TEXTE>Program</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelVBatMin</CLE><TEXTE>Battery threshold (Volts)</TEXTE></MESSAGE>
      <MESSAGE><CLE>Seuilbatterie</CLE><TEXTE>Min. bat.</TEXTE></MESSAGE>
      <MESSAGE><CLE>RazCtn</CLE><TEXTE>Reset CPU counters</TEXTE></MESSAGE>
      <MESSAGE><CLE>CheckClockSpeed</CLE><TEXTE>Fast clock</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelCalibrationHorloge</CLE><TEXTE>Clock calibration</TEXTE></MESSAGE>
      <MESSAGE><CLE>CommandCalibrationCLK</CLE><TEXTE>Calibrate</TEXTE></MESSAGE>
      <MESSAGE><CLE>ForceBoot</CLE><TEXTE>Force boot load</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameMessage</CLE><TEXTE>Message</TEXTE></MESSAGE>
      <MESSAGE><CLE>Vantrel Absent</CLE><TEXTE>Vantrel not responding</TEXTE></MESSAGE>
      <MESSAGE><CLE>Vantrel cannot be opened: access denied.</CLE><TEXTE>Vantrel cannot be opened: access denied.</TEXTE></MESSAGE>
      <MESSAGE><CLE>Programmation terminée</CLE><TEXTE>Programming complete</TEXTE></MESSAGE>
      <MESSAGE><CLE>Date and Time Set</CLE><TEXTE>Date and time set</TEXTE></MESSAGE>
      <MESSAGE><CLE>erreur de saisie</CLE><TEXTE>Input error</TEXTE></MESSAGE>
      <MESSAGE><CLE>Etes vous sur de vouloir changer la version actuelle ?</CLE><TEXTE>Are you sure you want to change the current firmware version?</TEXTE></MESSAGE>
      <MESSAGE><CLE>Ouvrir Fichier HEX</CLE><TEXTE>Open a HEX file</TEXTE></MESSAGE>
      <MESSAGE><CLE>Invalid File Name (VANTREL_VX.XX.hex)</CLE><TEXTE>Invalid file name (VANTREL_VX.XX.hex)</TEXTE></MESSAGE>
      <MESSAGE><CLE>Invalid Version Number</CLE><TEXTE>Invalid version number</TEXTE></MESSAGE>
      <MESSAGE><CLE>This version number is lower than version Number 2.70, you need VANTREL_V2.70.hex</CLE><TEXTE>This version is older than 2.70: you need VANTREL_V2.70.hex or later</TEXTE></MESSAGE>
      <MESSAGE><CLE>Warning : you must Upgrade to Firmware V2.70 or higher</CLE><TEXTE>Warning: firmware V2.70 or higher is required</TEXTE></MESSAGE>
      <MESSAGE><CLE>The connected device firmware must be updated to v2.70 or higher. Would you like to proceed with firmware update?</CLE><TEXTE>The firmware of the connected device must be updated to v2.70 or higher. Do you want to update it now?</TEXTE></MESSAGE>
      <MESSAGE><CLE>Unsupported hardware. Please contact Brenvik</CLE><TEXTE>Unsupported hardware. Please contact Brenvik.</TEXTE></MESSAGE>
      <MESSAGE><CLE>Programmation des sorties</CLE><TEXTE>Output programming</TEXTE></MESSAGE>
      <MESSAGE><CLE>Sorties</CLE><TEXTE>Output 1</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameSortie</CLE><TEXTE>Output name</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameCondition</CLE><TEXTE>Condition</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label3</CLE><TEXTE>Daily programming</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelHHMMSS</CLE><TEXTE>hh:mm:ss</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelPeriode</CLE><TEXTE>Period (days)</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelTemporisarion</CLE><TEXTE>Delay</TEXTE></MESSAGE>
      <MESSAGE><CLE>UniteSeconde</CLE><TEXTE>Sec.</TEXTE></MESSAGE>
      <MESSAGE><CLE>FramevaleursDefaut</CLE><TEXTE>Default values</TEXTE></MESSAGE>
      <MESSAGE><CLE>Ajouter</CLE><TEXTE>Add a condition</TEXTE></MESSAGE>
      <MESSAGE><CLE>DetruireCondition</CLE><TEXTE>Delete the condition</TEXTE></MESSAGE>
      <MESSAGE><CLE>ModifierCondition</CLE><TEXTE>Save the condition</TEXTE></MESSAGE>
      <MESSAGE><CLE>LireProg</CLE><TEXTE>Read program file</TEXTE></MESSAGE>
      <MESSAGE><CLE>EnregistrerProg</CLE><TEXTE>Save program file</TEXTE></MESSAGE>
      <MESSAGE><CLE>DetruireProg</CLE><TEXTE>Delete program file</TEXTE></MESSAGE>
      <MESSAGE><CLE>ImprimerProg</CLE><TEXTE>Print program</TEXTE></MESSAGE>
      <MESSAGE><CLE>SortirProgrammation</CLE><TEXTE>Quit</TEXTE></MESSAGE>
      <MESSAGE><CLE>La saisie doit être comprise entre</CLE><TEXTE>The value must be between</TEXTE></MESSAGE>
      <MESSAGE><CLE>et</CLE><TEXTE>and</TEXTE></MESSAGE>
      <MESSAGE><CLE>La saisie n'est pas numérique</CLE><TEXTE>The value is not a number</TEXTE></MESSAGE>
      <MESSAGE><CLE>Voulez Détruire le fichier</CLE><TEXTE>Do you want to delete the file</TEXTE></MESSAGE>
      <MESSAGE><CLE>Page</CLE><TEXTE>Page</TEXTE></MESSAGE>
      <MESSAGE><CLE>Les anciennes valeurs seront écrasées</CLE><TEXTE>The program and settings in the device will be overwritten</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program cannot be sent: the default state of the output could not be read from config.xml.</CLE><TEXTE>The program cannot be sent: the default state of the output could not be read from config.xml.</TEXTE></MESSAGE>
      <MESSAGE><CLE>unknown (config.xml could not be read)</CLE><TEXTE>unknown (config.xml could not be read)</TEXTE></MESSAGE>
      <MESSAGE><CLE>not a state (%1)</CLE><TEXTE>not a state (%1)</TEXTE></MESSAGE>
      <MESSAGE><CLE>%1 is the configuration file of Vantrel: it cannot be used as a program file.</CLE><TEXTE>%1 is the configuration file of Vantrel: it cannot be used as a program file.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program could not be saved in %1: %2</CLE><TEXTE>The program could not be saved in %1: %2</TEXTE></MESSAGE>
      <MESSAGE><CLE>The file %1 could not be deleted: %2</CLE><TEXTE>The file %1 could not be deleted: %2</TEXTE></MESSAGE>
      <MESSAGE><CLE>%1 holds no output program: nothing was read.</CLE><TEXTE>%1 holds no output program: nothing was read.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The default state stored in %1 is %2, and it must be 0 (Close) or 1 (Open): nothing was read.</CLE><TEXTE>The default state stored in %1 is %2, and it must be 0 (Closed) or 1 (Open): nothing was read.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program could not be printed on %1.</CLE><TEXTE>The program could not be printed on %1.</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelNumeroCommande</CLE><TEXTE>Order number</TEXTE></MESSAGE>
      <MESSAGE><CLE>PrintReport</CLE><TEXTE>Write report</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameHorloge</CLE><TEXTE>Clock</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameCompteurs</CLE><TEXTE>Counters</TEXTE></MESSAGE>
      <MESSAGE><CLE>The firmware loader cannot take a file path that holds ";": rename the file or its folder.</CLE><TEXTE>The firmware loader cannot take a file path that holds ";": rename the file or its folder.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The firmware loader cannot take a language name that holds ";".</CLE><TEXTE>The firmware loader cannot take a language name that holds ";".</TEXTE></MESSAGE>
      <MESSAGE><CLE>The firmware loader could not be started.</CLE><TEXTE>The firmware loader could not be started.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program cannot be sent: condition %1 (%2) has %3 %4, and %5.</CLE><TEXTE>The program cannot be sent: condition %1 (%2) has %3 %4, and %5.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program cannot be sent: the %1 of the output is %2, and %3.</CLE><TEXTE>The program cannot be sent: the %1 of the output is %2, and %3.</TEXTE></MESSAGE>
      <MESSAGE><CLE>Nothing was sent to the device.</CLE><TEXTE>Nothing was sent to the device.</TEXTE></MESSAGE>
      <MESSAGE><CLE>output</CLE><TEXTE>output</TEXTE></MESSAGE>
      <MESSAGE><CLE>state</CLE><TEXTE>state</TEXTE></MESSAGE>
      <MESSAGE><CLE>default state</CLE><TEXTE>default state</TEXTE></MESSAGE>
      <MESSAGE><CLE>day code</CLE><TEXTE>day code</TEXTE></MESSAGE>
      <MESSAGE><CLE>hour</CLE><TEXTE>hour</TEXTE></MESSAGE>
      <MESSAGE><CLE>minute</CLE><TEXTE>minute</TEXTE></MESSAGE>
      <MESSAGE><CLE>second</CLE><TEXTE>second</TEXTE></MESSAGE>
      <MESSAGE><CLE>end day code</CLE><TEXTE>end day code</TEXTE></MESSAGE>
      <MESSAGE><CLE>end hour</CLE><TEXTE>end hour</TEXTE></MESSAGE>
      <MESSAGE><CLE>end minute</CLE><TEXTE>end minute</TEXTE></MESSAGE>
      <MESSAGE><CLE>end second</CLE><TEXTE>end second</TEXTE></MESSAGE>
      <MESSAGE><CLE>start day</CLE><TEXTE>start day</TEXTE></MESSAGE>
      <MESSAGE><CLE>start month</CLE><TEXTE>start month</TEXTE></MESSAGE>
      <MESSAGE><CLE>period in days</CLE><TEXTE>period in days</TEXTE></MESSAGE>
      <MESSAGE><CLE>position</CLE><TEXTE>position</TEXTE></MESSAGE>
      <MESSAGE><CLE>it must lie in 0 to 255</CLE><TEXTE>it must lie in 0 to 255</TEXTE></MESSAGE>
      <MESSAGE><CLE>it must be 0 (Close) or 1 (Open)</CLE><TEXTE>it must be 0 (Close) or 1 (Open)</TEXTE></MESSAGE>
      <MESSAGE><CLE>a program holds at most 256 conditions</CLE><TEXTE>a program holds at most 256 conditions</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program stored in device %1 runs past the end of its program area (address %2): it was not read, and config.xml keeps its program.</CLE><TEXTE>The program stored in device %1 runs past the end of its program area (address %2): it was not read, and config.xml keeps its program.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The daylight-saving settings were not written: the %1 is %2, and it must be %3.</CLE><TEXTE>The daylight-saving settings were not written: the %1 is %2, and it must be %3.</TEXTE></MESSAGE>
      <MESSAGE><CLE>daylight saving adjustment</CLE><TEXTE>daylight saving adjustment</TEXTE></MESSAGE>
      <MESSAGE><CLE>a whole number of minutes from 0 to 255</CLE><TEXTE>a whole number of minutes from 0 to 255</TEXTE></MESSAGE>
      <MESSAGE><CLE>summer month</CLE><TEXTE>summer month</TEXTE></MESSAGE>
      <MESSAGE><CLE>winter month</CLE><TEXTE>winter month</TEXTE></MESSAGE>
      <MESSAGE><CLE>summer hour</CLE><TEXTE>summer hour</TEXTE></MESSAGE>
      <MESSAGE><CLE>winter hour</CLE><TEXTE>winter hour</TEXTE></MESSAGE>
      <MESSAGE><CLE>summer week</CLE><TEXTE>summer week</TEXTE></MESSAGE>
      <MESSAGE><CLE>winter week</CLE><TEXTE>winter week</TEXTE></MESSAGE>
      <MESSAGE><CLE>summer day</CLE><TEXTE>summer day</TEXTE></MESSAGE>
      <MESSAGE><CLE>winter day</CLE><TEXTE>winter day</TEXTE></MESSAGE>
      <MESSAGE><CLE>not chosen</CLE><TEXTE>not chosen</TEXTE></MESSAGE>
      <MESSAGE><CLE>an entry of its list</CLE><TEXTE>an entry of its list</TEXTE></MESSAGE>
      <MESSAGE><CLE>a code from 0 to %1 in the list of config.xml</CLE><TEXTE>a code from 0 to %1 in the list of config.xml</TEXTE></MESSAGE>
      <MESSAGE><CLE>daylight-saving rule</CLE><TEXTE>daylight-saving rule</TEXTE></MESSAGE>
      <MESSAGE><CLE>a week and a day that the device can keep</CLE><TEXTE>a week and a day that the device can keep</TEXTE></MESSAGE>
    </LANGUE>
    <LANGUE NOM="Français">
      <MESSAGE><CLE>MnuMode</CLE><TEXTE>Paramètres</TEXTE></MESSAGE>
      <MESSAGE><CLE>mnurapport</CLE><TEXTE>Rapport</TEXTE></MESSAGE>
      <MESSAGE><CLE>nmuBootLoad</CLE><TEXTE>Changer de version</TEXTE></MESSAGE>
      <MESSAGE><CLE>mnuPLC</CLE><TEXTE>Programmation</TEXTE></MESSAGE>
      <MESSAGE><CLE>MnuConnect</CLE><TEXTE>Connexion</TEXTE></MESSAGE>
      <MESSAGE><CLE>mnuAide</CLE><TEXTE>?</TEXTE></MESSAGE>
      <MESSAGE><CLE>mnuApropos</CLE><TEXTE>A propos</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label17</CLE><TEXTE>Langue</TEXTE></MESSAGE>
      <MESSAGE><CLE>Lire</CLE><TEXTE>Lire les paramètres</TEXTE></MESSAGE>
      <MESSAGE><CLE>Ecrire</CLE><TEXTE>Ecrire les paramètres</TEXTE></MESSAGE>
      <MESSAGE><CLE>SetTime</CLE><TEXTE>Mettre à l'heure</TEXTE></MESSAGE>
      <MESSAGE><CLE>Sortir</CLE><TEXTE>Quitter l'application</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameInformations</CLE><TEXTE>Appareil</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelVersion</CLE><TEXTE>Version</TEXTE></MESSAGE>
      <MESSAGE><CLE>Version</CLE><TEXTE>--</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label1</CLE><TEXTE>N° de série</TEXTE></MESSAGE>
      <MESSAGE><CLE>NumeroSerie</CLE><TEXTE>--</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label2</CLE><TEXTE>Date de programmation</TEXTE></MESSAGE>
      <MESSAGE><CLE>DateProgrammation</CLE><TEXTE>--</TEXTE></MESSAGE>
      <MESSAGE><CLE>lblCurrentTime</CLE><TEXTE>Heure de l'appareil</TEXTE></MESSAGE>
      <MESSAGE><CLE>txtCurrentTime</CLE><TEXTE>--</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelBatterie</CLE><TEXTE>Tension batterie (Volts)</TEXTE></MESSAGE>
      <MESSAGE><CLE>Batterie</CLE><TEXTE>--</TEXTE></MESSAGE>
      <MESSAGE><CLE>VMIN</CLE><TEXTE>Min.</TEXTE></MESSAGE>
      <MESSAGE><CLE>VMAX</CLE><TEXTE>Max.</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelILS</CLE><TEXTE>ILS</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameMonitoringSorties</CLE><TEXTE>Monitoring sorties</TEXTE></MESSAGE>
      <MESSAGE><CLE>NomSortie</CLE><TEXTE>Sortie</TEXTE></MESSAGE>
      <MESSAGE><CLE>Activer</CLE><TEXTE>Activer</TEXTE></MESSAGE>
      <MESSAGE><CLE>ArretProgramme</CLE><TEXTE>Arrêt programme</TEXTE></MESSAGE>
      <MESSAGE><CLE>Continu</CLE><TEXTE>Lecture en continu</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameManualActionDelay</CLE><TEXTE>Délai d'action manuelle (s)</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelManualActionDelayTime</CLE><TEXTE>(2...65535 s)</TEXTE></MESSAGE>
      <MESSAGE><CLE>Close</CLE><TEXTE>Fermée</TEXTE></MESSAGE>
      <MESSAGE><CLE>Open</CLE><TEXTE>Ouverte</TEXTE></MESSAGE>
      <MESSAGE><CLE>Electro Vanne Bist.</CLE><TEXTE>Electrovanne bist.</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label16</CLE><TEXTE>Compteurs</TEXTE></MESSAGE>
      <MESSAGE><CLE>Labelctn</CLE><TEXTE>Dernier forçage</TEXTE></MESSAGE>
      <MESSAGE><CLE>Power on reset</CLE><TEXTE>Resets mise sous tension</TEXTE></MESSAGE>
      <MESSAGE><CLE>CRC errors</CLE><TEXTE>Erreurs CRC</TEXTE></MESSAGE>
      <MESSAGE><CLE>Brown out errors</CLE><TEXTE>Resets sous-tension</TEXTE></MESSAGE>
      <MESSAGE><CLE>Watch dog errors</CLE><TEXTE>Resets chien de garde</TEXTE></MESSAGE>
      <MESSAGE><CLE>Soft Resets</CLE><TEXTE>Resets logiciels</TEXTE></MESSAGE>
      <MESSAGE><CLE>DaylightFrame</CLE><TEXTE>Heure d'été</TEXTE></MESSAGE>
      <MESSAGE><CLE>EnableDaylightSaving</CLE><TEXTE>Activer</TEXTE></MESSAGE>
      <MESSAGE><CLE>Labeldelta</CLE><TEXTE>Décalage heure d'été (mn)</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameSummer</CLE><TEXTE>Été</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameWinter</CLE><TEXTE>Hiver</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelMoisEte</CLE><TEXTE>Mois</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelsemaineEte</CLE><TEXTE>Semaine</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelJour</CLE><TEXTE>Jour</TEXTE></MESSAGE>
      <MESSAGE><CLE>Labelheure</CLE><TEXTE>Heure</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameMaintenance</CLE><TEXTE>Maintenance</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label15</CLE><TEXTE>Saisir le N° de série</TEXTE></MESSAGE>
      <MESSAGE><CLE>Programmer</CLE><TEXTE>Programmer</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelVBatMin</CLE><TEXTE>Seuil batterie (Volts)</TEXTE></MESSAGE>
      <MESSAGE><CLE>Seuilbatterie</CLE><TEXTE>Seuil bat.</TEXTE></MESSAGE>
      <MESSAGE><CLE>RazCtn</CLE><TEXTE>RAZ compteurs CPU</TEXTE></MESSAGE>
      <MESSAGE><CLE>CheckClockSpeed</CLE><TEXTE>Horloge rapide</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelCalibrationHorloge</CLE><TEXTE>Calibration horloge</TEXTE></MESSAGE>
      <MESSAGE><CLE>CommandCalibrationCLK</CLE><TEXTE>Calibrer</TEXTE></MESSAGE>
      <MESSAGE><CLE>ForceBoot</CLE><TEXTE>Forcer le BootLoad</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameMessage</CLE><TEXTE>Message</TEXTE></MESSAGE>
      <MESSAGE><CLE>Vantrel Absent</CLE><TEXTE>Vantrel absent</TEXTE></MESSAGE>
      <MESSAGE><CLE>Vantrel cannot be opened: access denied.</CLE><TEXTE>Impossible d'ouvrir le Vantrel : accès refusé.</TEXTE></MESSAGE>
      <MESSAGE><CLE>Programmation terminée</CLE><TEXTE>Programmation terminée</TEXTE></MESSAGE>
      <MESSAGE><CLE>Date and Time Set</CLE><TEXTE>Date et heure réglées</TEXTE></MESSAGE>
      <MESSAGE><CLE>erreur de saisie</CLE><TEXTE>Erreur de saisie</TEXTE></MESSAGE>
      <MESSAGE><CLE>Etes vous sur de vouloir changer la version actuelle ?</CLE><TEXTE>Êtes-vous sûr de vouloir changer la version actuelle ?</TEXTE></MESSAGE>
      <MESSAGE><CLE>Ouvrir Fichier HEX</CLE><TEXTE>Ouvrir un fichier HEX</TEXTE></MESSAGE>
      <MESSAGE><CLE>Invalid File Name (VANTREL_VX.XX.hex)</CLE><TEXTE>Nom de fichier invalide (VANTREL_VX.XX.hex)</TEXTE></MESSAGE>
      <MESSAGE><CLE>Invalid Version Number</CLE><TEXTE>Numéro de version invalide</TEXTE></MESSAGE>
      <MESSAGE><CLE>This version number is lower than version Number 2.70, you need VANTREL_V2.70.hex</CLE><TEXTE>Cette version est antérieure à la 2.70 : il faut VANTREL_V2.70.hex ou plus récent</TEXTE></MESSAGE>
      <MESSAGE><CLE>Warning : you must Upgrade to Firmware V2.70 or higher</CLE><TEXTE>Attention : le firmware doit passer en V2.70 ou plus</TEXTE></MESSAGE>
      <MESSAGE><CLE>The connected device firmware must be updated to v2.70 or higher. Would you like to proceed with firmware update?</CLE><TEXTE>Le firmware de l'appareil connecté doit être mis à jour en v2.70 ou plus. Voulez-vous le mettre à jour maintenant ?</TEXTE></MESSAGE>
      <MESSAGE><CLE>Unsupported hardware. Please contact Brenvik</CLE><TEXTE>Matériel non pris en charge. Veuillez contacter Brenvik.</TEXTE></MESSAGE>
      <MESSAGE><CLE>Programmation des sorties</CLE><TEXTE>Programmation des sorties</TEXTE></MESSAGE>
      <MESSAGE><CLE>Sorties</CLE><TEXTE>Sortie 1</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameSortie</CLE><TEXTE>Nom de la sortie</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameCondition</CLE><TEXTE>Condition</TEXTE></MESSAGE>
      <MESSAGE><CLE>Label3</CLE><TEXTE>Programmation journalière</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelHHMMSS</CLE><TEXTE>hh:mm:ss</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelPeriode</CLE><TEXTE>Période (jours)</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelTemporisarion</CLE><TEXTE>Temporisation</TEXTE></MESSAGE>
      <MESSAGE><CLE>UniteSeconde</CLE><TEXTE>Sec.</TEXTE></MESSAGE>
      <MESSAGE><CLE>FramevaleursDefaut</CLE><TEXTE>Valeurs par défaut</TEXTE></MESSAGE>
      <MESSAGE><CLE>Ajouter</CLE><TEXTE>Ajouter une condition</TEXTE></MESSAGE>
      <MESSAGE><CLE>DetruireCondition</CLE><TEXTE>Détruire la condition</TEXTE></MESSAGE>
      <MESSAGE><CLE>ModifierCondition</CLE><TEXTE>Enregistrer la condition</TEXTE></MESSAGE>
      <MESSAGE><CLE>LireProg</CLE><TEXTE>Lire programmation</TEXTE></MESSAGE>
      <MESSAGE><CLE>EnregistrerProg</CLE><TEXTE>Enregistrer programmation</TEXTE></MESSAGE>
      <MESSAGE><CLE>DetruireProg</CLE><TEXTE>Détruire programmation</TEXTE></MESSAGE>
      <MESSAGE><CLE>ImprimerProg</CLE><TEXTE>Imprimer programmation</TEXTE></MESSAGE>
      <MESSAGE><CLE>SortirProgrammation</CLE><TEXTE>Quitter</TEXTE></MESSAGE>
      <MESSAGE><CLE>La saisie doit être comprise entre</CLE><TEXTE>La saisie doit être comprise entre</TEXTE></MESSAGE>
      <MESSAGE><CLE>et</CLE><TEXTE>et</TEXTE></MESSAGE>
      <MESSAGE><CLE>La saisie n'est pas numérique</CLE><TEXTE>La saisie n'est pas numérique</TEXTE></MESSAGE>
      <MESSAGE><CLE>Voulez Détruire le fichier</CLE><TEXTE>Voulez-vous détruire le fichier</TEXTE></MESSAGE>
      <MESSAGE><CLE>Page</CLE><TEXTE>Page</TEXTE></MESSAGE>
      <MESSAGE><CLE>Les anciennes valeurs seront écrasées</CLE><TEXTE>Les anciennes valeurs seront écrasées</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program cannot be sent: the default state of the output could not be read from config.xml.</CLE><TEXTE>Le programme ne peut pas être envoyé : l'état par défaut de la sortie n'a pas pu être lu dans config.xml.</TEXTE></MESSAGE>
      <MESSAGE><CLE>unknown (config.xml could not be read)</CLE><TEXTE>inconnu (config.xml illisible)</TEXTE></MESSAGE>
      <MESSAGE><CLE>not a state (%1)</CLE><TEXTE>pas un état (%1)</TEXTE></MESSAGE>
      <MESSAGE><CLE>%1 is the configuration file of Vantrel: it cannot be used as a program file.</CLE><TEXTE>%1 est le fichier de configuration de Vantrel : il ne peut pas servir de fichier programme.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program could not be saved in %1: %2</CLE><TEXTE>Le programme n'a pas pu être enregistré dans %1 : %2</TEXTE></MESSAGE>
      <MESSAGE><CLE>The file %1 could not be deleted: %2</CLE><TEXTE>Le fichier %1 n'a pas pu être détruit : %2</TEXTE></MESSAGE>
      <MESSAGE><CLE>%1 holds no output program: nothing was read.</CLE><TEXTE>%1 ne contient aucun programme de sortie : rien n'a été lu.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The default state stored in %1 is %2, and it must be 0 (Close) or 1 (Open): nothing was read.</CLE><TEXTE>L'état par défaut enregistré dans %1 vaut %2, et il doit valoir 0 (Fermée) ou 1 (Ouverte) : rien n'a été lu.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program could not be printed on %1.</CLE><TEXTE>Le programme n'a pas pu être imprimé sur %1.</TEXTE></MESSAGE>
      <MESSAGE><CLE>LabelNumeroCommande</CLE><TEXTE>N° de commande</TEXTE></MESSAGE>
      <MESSAGE><CLE>PrintReport</CLE><TEXTE>Rapport</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameHorloge</CLE><TEXTE>Horloge</TEXTE></MESSAGE>
      <MESSAGE><CLE>FrameCompteurs</CLE><TEXTE>Compteurs</TEXTE></MESSAGE>
      <MESSAGE><CLE>The firmware loader cannot take a file path that holds ";": rename the file or its folder.</CLE><TEXTE>Le chargeur de firmware n'accepte pas de chemin de fichier contenant « ; » : renommez le fichier ou son dossier.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The firmware loader cannot take a language name that holds ";".</CLE><TEXTE>Le chargeur de firmware n'accepte pas de nom de langue contenant « ; ».</TEXTE></MESSAGE>
      <MESSAGE><CLE>The firmware loader could not be started.</CLE><TEXTE>Le chargeur de firmware n'a pas pu être lancé.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program cannot be sent: condition %1 (%2) has %3 %4, and %5.</CLE><TEXTE>Le programme ne peut pas être envoyé : dans la condition %1 (%2), %3 vaut %4, et %5.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program cannot be sent: the %1 of the output is %2, and %3.</CLE><TEXTE>Le programme ne peut pas être envoyé : %1 de la sortie vaut %2, et %3.</TEXTE></MESSAGE>
      <MESSAGE><CLE>Nothing was sent to the device.</CLE><TEXTE>Rien n'a été envoyé à l'appareil.</TEXTE></MESSAGE>
      <MESSAGE><CLE>output</CLE><TEXTE>la sortie</TEXTE></MESSAGE>
      <MESSAGE><CLE>state</CLE><TEXTE>l'état</TEXTE></MESSAGE>
      <MESSAGE><CLE>default state</CLE><TEXTE>l'état par défaut</TEXTE></MESSAGE>
      <MESSAGE><CLE>day code</CLE><TEXTE>le code du jour</TEXTE></MESSAGE>
      <MESSAGE><CLE>hour</CLE><TEXTE>l'heure</TEXTE></MESSAGE>
      <MESSAGE><CLE>minute</CLE><TEXTE>la minute</TEXTE></MESSAGE>
      <MESSAGE><CLE>second</CLE><TEXTE>la seconde</TEXTE></MESSAGE>
      <MESSAGE><CLE>end day code</CLE><TEXTE>le code du jour de fin</TEXTE></MESSAGE>
      <MESSAGE><CLE>end hour</CLE><TEXTE>l'heure de fin</TEXTE></MESSAGE>
      <MESSAGE><CLE>end minute</CLE><TEXTE>la minute de fin</TEXTE></MESSAGE>
      <MESSAGE><CLE>end second</CLE><TEXTE>la seconde de fin</TEXTE></MESSAGE>
      <MESSAGE><CLE>start day</CLE><TEXTE>le jour de début</TEXTE></MESSAGE>
      <MESSAGE><CLE>start month</CLE><TEXTE>le mois de début</TEXTE></MESSAGE>
      <MESSAGE><CLE>period in days</CLE><TEXTE>la période en jours</TEXTE></MESSAGE>
      <MESSAGE><CLE>position</CLE><TEXTE>la position</TEXTE></MESSAGE>
      <MESSAGE><CLE>it must lie in 0 to 255</CLE><TEXTE>la valeur doit être comprise entre 0 et 255</TEXTE></MESSAGE>
      <MESSAGE><CLE>it must be 0 (Close) or 1 (Open)</CLE><TEXTE>la valeur doit être 0 (Fermée) ou 1 (Ouverte)</TEXTE></MESSAGE>
      <MESSAGE><CLE>a program holds at most 256 conditions</CLE><TEXTE>un programme compte au plus 256 conditions</TEXTE></MESSAGE>
      <MESSAGE><CLE>The program stored in device %1 runs past the end of its program area (address %2): it was not read, and config.xml keeps its program.</CLE><TEXTE>Le programme stocké dans l'appareil %1 dépasse la fin de sa zone de programme (adresse %2) : il n'a pas été lu, et config.xml garde son programme.</TEXTE></MESSAGE>
      <MESSAGE><CLE>The daylight-saving settings were not written: the %1 is %2, and it must be %3.</CLE><TEXTE>Les réglages heure d'été / heure d'hiver n'ont pas été écrits : %1 vaut %2, alors qu'il doit être %3.</TEXTE></MESSAGE>
      <MESSAGE><CLE>daylight saving adjustment</CLE><TEXTE>le décalage heure d'été</TEXTE></MESSAGE>
      <MESSAGE><CLE>a whole number of minutes from 0 to 255</CLE><TEXTE>un nombre entier de minutes de 0 à 255</TEXTE></MESSAGE>
      <MESSAGE><CLE>summer month</CLE><TEXTE>le mois d'été</TEXTE></MESSAGE>
      <MESSAGE><CLE>winter month</CLE><TEXTE>le mois d'hiver</TEXTE></MESSAGE>
      <MESSAGE><CLE>summer hour</CLE><TEXTE>l'heure d'été</TEXTE></MESSAGE>
      <MESSAGE><CLE>winter hour</CLE><TEXTE>l'heure d'hiver</TEXTE></MESSAGE>
      <MESSAGE><CLE>summer week</CLE><TEXTE>la semaine d'été</TEXTE></MESSAGE>
      <MESSAGE><CLE>winter week</CLE><TEXTE>la semaine d'hiver</TEXTE></MESSAGE>
      <MESSAGE><CLE>summer day</CLE><TEXTE>le jour d'été</TEXTE></MESSAGE>
      <MESSAGE><CLE>winter day</CLE><TEXTE>le jour d'hiver</TEXTE></MESSAGE>
      <MESSAGE><CLE>not chosen</CLE><TEXTE>non choisi</TEXTE></MESSAGE>
      <MESSAGE><CLE>an entry of its list</CLE><TEXTE>une entrée de sa liste</TEXTE></MESSAGE>
      <MESSAGE><CLE>a code from 0 to %1 in the list of config.xml</CLE><TEXTE>un code de 0 à %1 dans la liste de config.xml</TEXTE></MESSAGE>
      <MESSAGE><CLE>daylight-saving rule</CLE><TEXTE>une règle de changement d'heure</TEXTE></MESSAGE>
      <MESSAGE><CLE>a week and a day that the device can keep</CLE><TEXTE>une semaine et un jour que l'appareil peut garder</TEXTE></MESSAGE>
    </LANGUE>
  </MESSAGES>
  <LISTES>
    <LANGUE NOM="English">
      <ListeSorties>
        <ITEM><TEXTE>Bistable valve</TEXTE><POSITION>0</POSITION><CODE>0</CODE><DEFAUT>0</DEFAUT></ITEM>
      </ListeSorties>
      <ListeJours>
        <ITEM><TEXTE>None</TEXTE><POSITION>0</POSITION><CODE>0</CODE></ITEM>
        <ITEM><TEXTE>Every day</TEXTE><POSITION>1</POSITION><CODE>8</CODE></ITEM>
        <ITEM><TEXTE>Time window</TEXTE><POSITION>2</POSITION><CODE>11</CODE></ITEM>
        <ITEM><TEXTE>Monday</TEXTE><POSITION>3</POSITION><CODE>1</CODE></ITEM>
        <ITEM><TEXTE>Tuesday</TEXTE><POSITION>4</POSITION><CODE>2</CODE></ITEM>
        <ITEM><TEXTE>Wednesday</TEXTE><POSITION>5</POSITION><CODE>3</CODE></ITEM>
        <ITEM><TEXTE>Thursday</TEXTE><POSITION>6</POSITION><CODE>4</CODE></ITEM>
        <ITEM><TEXTE>Friday</TEXTE><POSITION>7</POSITION><CODE>5</CODE></ITEM>
        <ITEM><TEXTE>Saturday</TEXTE><POSITION>8</POSITION><CODE>6</CODE></ITEM>
        <ITEM><TEXTE>Sunday</TEXTE><POSITION>9</POSITION><CODE>7</CODE></ITEM>
        <ITEM><TEXTE>Period</TEXTE><POSITION>10</POSITION><CODE>12</CODE></ITEM>
      </ListeJours>
      <ListeMois>
        <ITEM><TEXTE>January</TEXTE><POSITION>0</POSITION><CODE>1</CODE></ITEM>
        <ITEM><TEXTE>February</TEXTE><POSITION>1</POSITION><CODE>2</CODE></ITEM>
        <ITEM><TEXTE>March</TEXTE><POSITION>2</POSITION><CODE>3</CODE></ITEM>
        <ITEM><TEXTE>April</TEXTE><POSITION>3</POSITION><CODE>4</CODE></ITEM>
        <ITEM><TEXTE>May</TEXTE><POSITION>4</POSITION><CODE>5</CODE></ITEM>
        <ITEM><TEXTE>June</TEXTE><POSITION>5</POSITION><CODE>6</CODE></ITEM>
        <ITEM><TEXTE>July</TEXTE><POSITION>6</POSITION><CODE>7</CODE></ITEM>
        <ITEM><TEXTE>August</TEXTE><POSITION>7</POSITION><CODE>8</CODE></ITEM>
        <ITEM><TEXTE>September</TEXTE><POSITION>8</POSITION><CODE>9</CODE></ITEM>
        <ITEM><TEXTE>October</TEXTE><POSITION>9</POSITION><CODE>10</CODE></ITEM>
        <ITEM><TEXTE>November</TEXTE><POSITION>10</POSITION><CODE>11</CODE></ITEM>
        <ITEM><TEXTE>December</TEXTE><POSITION>11</POSITION><CODE>12</CODE></ITEM>
      </ListeMois>
      <ListeSemaines>
        <ITEM><TEXTE>First</TEXTE><POSITION>0</POSITION><CODE>1</CODE></ITEM>
        <ITEM><TEXTE>Second</TEXTE><POSITION>1</POSITION><CODE>2</CODE></ITEM>
        <ITEM><TEXTE>Third</TEXTE><POSITION>2</POSITION><CODE>3</CODE></ITEM>
        <ITEM><TEXTE>Fourth</TEXTE><POSITION>3</POSITION><CODE>4</CODE></ITEM>
        <ITEM><TEXTE>Last</TEXTE><POSITION>4</POSITION><CODE>5</CODE></ITEM>
      </ListeSemaines>
      <ListeEntrees>
        <ITEM><TEXTE>Input 1 (4-20 mA)</TEXTE><POSITION>0</POSITION><CODE>0</CODE></ITEM>
        <ITEM><TEXTE>Input 2 (4-20 mA)</TEXTE><POSITION>1</POSITION><CODE>1</CODE></ITEM>
        <ITEM><TEXTE>Input 3 (0-10 V)</TEXTE><POSITION>2</POSITION><CODE>2</CODE></ITEM>
        <ITEM><TEXTE>Input 4 (0-10 V)</TEXTE><POSITION>3</POSITION><CODE>3</CODE></ITEM>
        <ITEM><TEXTE>Input 5</TEXTE><POSITION>4</POSITION><CODE>4</CODE></ITEM>
        <ITEM><TEXTE>Input 6</TEXTE><POSITION>5</POSITION><CODE>5</CODE></ITEM>
        <ITEM><TEXTE>Input 7</TEXTE><POSITION>6</POSITION><CODE>6</CODE></ITEM>
        <ITEM><TEXTE>Input 8</TEXTE><POSITION>7</POSITION><CODE>7</CODE></ITEM>
        <ITEM><TEXTE>Input 9</TEXTE><POSITION>8</POSITION><CODE>8</CODE></ITEM>
      </ListeEntrees>
    </LANGUE>
    <LANGUE NOM="Français">
      <ListeSorties>
        <ITEM><TEXTE>Electrovanne bist.</TEXTE><POSITION>0</POSITION><CODE>0</CODE><DEFAUT>0</DEFAUT></ITEM>
      </ListeSorties>
      <ListeJours>
        <ITEM><TEXTE>Aucun</TEXTE><POSITION>0</POSITION><CODE>0</CODE></ITEM>
        <ITEM><TEXTE>Tous les jours</TEXTE><POSITION>1</POSITION><CODE>8</CODE></ITEM>
        <ITEM><TEXTE>Plage horaire</TEXTE><POSITION>2</POSITION><CODE>11</CODE></ITEM>
        <ITEM><TEXTE>Lundi</TEXTE><POSITION>3</POSITION><CODE>1</CODE></ITEM>
        <ITEM><TEXTE>Mardi</TEXTE><POSITION>4</POSITION><CODE>2</CODE></ITEM>
        <ITEM><TEXTE>Mercredi</TEXTE><POSITION>5</POSITION><CODE>3</CODE></ITEM>
        <ITEM><TEXTE>Jeudi</TEXTE><POSITION>6</POSITION><CODE>4</CODE></ITEM>
        <ITEM><TEXTE>Vendredi</TEXTE><POSITION>7</POSITION><CODE>5</CODE></ITEM>
        <ITEM><TEXTE>Samedi</TEXTE><POSITION>8</POSITION><CODE>6</CODE></ITEM>
        <ITEM><TEXTE>Dimanche</TEXTE><POSITION>9</POSITION><CODE>7</CODE></ITEM>
        <ITEM><TEXTE>Période</TEXTE><POSITION>10</POSITION><CODE>12</CODE></ITEM>
      </ListeJours>
      <ListeMois>
        <ITEM><TEXTE>Janvier</TEXTE><POSITION>0</POSITION><CODE>1</CODE></ITEM>
        <ITEM><TEXTE>Février</TEXTE><POSITION>1</POSITION><CODE>2</CODE></ITEM>
        <ITEM><TEXTE>Mars</TEXTE><POSITION>2</POSITION><CODE>3</CODE></ITEM>
        <ITEM><TEXTE>Avril</TEXTE><POSITION>3</POSITION><CODE>4</CODE></ITEM>
        <ITEM><TEXTE>Mai</TEXTE><POSITION>4</POSITION><CODE>5</CODE></ITEM>
        <ITEM><TEXTE>Juin</TEXTE><POSITION>5</POSITION><CODE>6</CODE></ITEM>
        <ITEM><TEXTE>Juillet</TEXTE><POSITION>6</POSITION><CODE>7</CODE></ITEM>
        <ITEM><TEXTE>Août</TEXTE><POSITION>7</POSITION><CODE>8</CODE></ITEM>
        <ITEM><TEXTE>Septembre</TEXTE><POSITION>8</POSITION><CODE>9</CODE></ITEM>
        <ITEM><TEXTE>Octobre</TEXTE><POSITION>9</POSITION><CODE>10</CODE></ITEM>
        <ITEM><TEXTE>Novembre</TEXTE><POSITION>10</POSITION><CODE>11</CODE></ITEM>
        <ITEM><TEXTE>Décembre</TEXTE><POSITION>11</POSITION><CODE>12</CODE></ITEM>
      </ListeMois>
      <ListeSemaines>
        <ITEM><TEXTE>Première</TEXTE><POSITION>0</POSITION><CODE>1</CODE></ITEM>
        <ITEM><TEXTE>Deuxième</TEXTE><POSITION>1</POSITION><CODE>2</CODE></ITEM>
        <ITEM><TEXTE>Troisième</TEXTE><POSITION>2</POSITION><CODE>3</CODE></ITEM>
        <ITEM><TEXTE>Quatrième</TEXTE><POSITION>3</POSITION><CODE>4</CODE></ITEM>
        <ITEM><TEXTE>Dernière</TEXTE><POSITION>4</POSITION><CODE>5</CODE></ITEM>
      </ListeSemaines>
      <ListeEntrees>
        <ITEM><TEXTE>Entrée 1 (4-20 mA)</TEXTE><POSITION>0</POSITION><CODE>0</CODE></ITEM>
        <ITEM><TEXTE>Entrée 2 (4-20 mA)</TEXTE><POSITION>1</POSITION><CODE>1</CODE></ITEM>
        <ITEM><TEXTE>Entrée 3 (0-10 V)</TEXTE><POSITION>2</POSITION><CODE>2</CODE></ITEM>
        <ITEM><TEXTE>Entrée 4 (0-10 V)</TEXTE><POSITION>3</POSITION><CODE>3</CODE></ITEM>
        <ITEM><TEXTE>Entrée 5</TEXTE><POSITION>4</POSITION><CODE>4</CODE></ITEM>
        <ITEM><TEXTE>Entrée 6</TEXTE><POSITION>5</POSITION><CODE>5</CODE></ITEM>
        <ITEM><TEXTE>Entrée 7</TEXTE><POSITION>6</POSITION><CODE>6</CODE></ITEM>
        <ITEM><TEXTE>Entrée 8</TEXTE><POSITION>7</POSITION><CODE>7</CODE></ITEM>
        <ITEM><TEXTE>Entrée 9</TEXTE><POSITION>8</POSITION><CODE>8</CODE></ITEM>
      </ListeEntrees>
    </LANGUE>
  </LISTES>
  <UNITES/>
  <PORT/>
  <CONDITIONS>
    <Condition NOM="MASTER" TAG="" SORTIE="3" RANG="1" FORMAT="0" VALEUR=" 0" TEMPORISATION="0" OFFSET=" 0" JOUR="0" HEURE="0" MINUTE="0" SECONDE="0" JOURFIN="0" HEUREFIN="0" MINUTEFIN="0" SECONDEFIN="0" RECOPIEENTREE="0" NUMERO0="0" NUMERO1="0" NUMERO2="0" NUMERO3="0" NUMERO4="0" NUMERO5="0" NUMERO6="0" NUMERO7="0" OPERATEUR0="0" OPERATEUR1="0" OPERATEUR2="0" OPERATEUR3="0" OPERATEUR4="0" OPERATEUR5="0" OPERATEUR6="0" OPERATEUR7="0" TEMPORISATION0="0" TEMPORISATION1="0" TEMPORISATION2="0" TEMPORISATION3="0" TEMPORISATION4="0" TEMPORISATION5="0" TEMPORISATION6="0" TEMPORISATION7="0" VALEUR10=" 0" VALEUR11=" 0" VALEUR12=" 0" VALEUR13=" 0" VALEUR14=" 0" VALEUR15=" 0" VALEUR16=" 0" VALEUR17=" 0" VALEUR20=" 0" VALEUR21=" 0" VALEUR22=" 0" VALEUR23=" 0" VALEUR24=" 0" VALEUR25=" 0" VALEUR26=" 0" VALEUR27=" 0" REGULATION="False" CONSIGNE="" DELTAACTION="" DUREEACTION="" FILTRERETOUR="" CONSIGNES1="" CONSIGNES2="" ENTREECONSIGNE="0" PERIODEECHANTILLONNAGE="" TYPECOURBE="" RECOPIESORTIE="" COMMENTAIRE=""/>
    <Condition NOM="Closed at start-1" TAG="" SORTIE="3" RANG="1" FORMAT="0" VALEUR=" 0" TEMPORISATION="0" OFFSET=" 0" JOUR="0" HEURE="0" MINUTE="0" SECONDE="0" JOURFIN="0" HEUREFIN="0" MINUTEFIN="0" SECONDEFIN="0" RECOPIEENTREE="0" NUMERO0="0" NUMERO1="0" NUMERO2="0" NUMERO3="0" NUMERO4="0" NUMERO5="0" NUMERO6="0" NUMERO7="0" OPERATEUR0="0" OPERATEUR1="0" OPERATEUR2="0" OPERATEUR3="0" OPERATEUR4="0" OPERATEUR5="0" OPERATEUR6="0" OPERATEUR7="0" TEMPORISATION0="0" TEMPORISATION1="0" TEMPORISATION2="0" TEMPORISATION3="0" TEMPORISATION4="0" TEMPORISATION5="0" TEMPORISATION6="0" TEMPORISATION7="0" VALEUR10=" 0" VALEUR11=" 0" VALEUR12=" 0" VALEUR13=" 0" VALEUR14=" 0" VALEUR15=" 0" VALEUR16=" 0" VALEUR17=" 0" VALEUR20=" 0" VALEUR21=" 0" VALEUR22=" 0" VALEUR23=" 0" VALEUR24=" 0" VALEUR25=" 0" VALEUR26=" 0" VALEUR27=" 0" REGULATION="False" CONSIGNE="" DELTAACTION="" DUREEACTION="" FILTRERETOUR="" CONSIGNES1="" CONSIGNES2="" ENTREECONSIGNE="0" PERIODEECHANTILLONNAGE="" TYPECOURBE="" RECOPIESORTIE="" COMMENTAIRE=""/>
    <Condition NOM="Friday morning-2" TAG="" SORTIE="3" RANG="2" FORMAT="0" VALEUR=" 1" TEMPORISATION="300" OFFSET=" 0" JOUR="5" HEURE="7" MINUTE="45" SECONDE="10" JOURFIN="0" HEUREFIN="0" MINUTEFIN="0" SECONDEFIN="0" RECOPIEENTREE="0" NUMERO0="0" NUMERO1="0" NUMERO2="0" NUMERO3="0" NUMERO4="0" NUMERO5="0" NUMERO6="0" NUMERO7="0" OPERATEUR0="0" OPERATEUR1="0" OPERATEUR2="0" OPERATEUR3="0" OPERATEUR4="0" OPERATEUR5="0" OPERATEUR6="0" OPERATEUR7="0" TEMPORISATION0="0" TEMPORISATION1="0" TEMPORISATION2="0" TEMPORISATION3="0" TEMPORISATION4="0" TEMPORISATION5="0" TEMPORISATION6="0" TEMPORISATION7="0" VALEUR10=" 0" VALEUR11=" 0" VALEUR12=" 0" VALEUR13=" 0" VALEUR14=" 0" VALEUR15=" 0" VALEUR16=" 0" VALEUR17=" 0" VALEUR20=" 0" VALEUR21=" 0" VALEUR22=" 0" VALEUR23=" 0" VALEUR24=" 0" VALEUR25=" 0" VALEUR26=" 0" VALEUR27=" 0" REGULATION="False" CONSIGNE="" DELTAACTION="" DUREEACTION="" FILTRERETOUR="" CONSIGNES1="" CONSIGNES2="" ENTREECONSIGNE="0" PERIODEECHANTILLONNAGE="" TYPECOURBE="" RECOPIESORTIE="" COMMENTAIRE=""/>
    <Condition NOM="Working hours-3" TAG="" SORTIE="3" RANG="3" FORMAT="0" VALEUR=" 1" TEMPORISATION="32000" OFFSET=" 0" JOUR="11" HEURE="8" MINUTE="0" SECONDE="0" JOURFIN="11" HEUREFIN="12" MINUTEFIN="30" SECONDEFIN="5" RECOPIEENTREE="0" NUMERO0="0" NUMERO1="0" NUMERO2="0" NUMERO3="0" NUMERO4="0" NUMERO5="0" NUMERO6="0" NUMERO7="0" OPERATEUR0="0" OPERATEUR1="0" OPERATEUR2="0" OPERATEUR3="0" OPERATEUR4="0" OPERATEUR5="0" OPERATEUR6="0" OPERATEUR7="0" TEMPORISATION0="0" TEMPORISATION1="0" TEMPORISATION2="0" TEMPORISATION3="0" TEMPORISATION4="0" TEMPORISATION5="0" TEMPORISATION6="0" TEMPORISATION7="0" VALEUR10=" 0" VALEUR11=" 0" VALEUR12=" 0" VALEUR13=" 0" VALEUR14=" 0" VALEUR15=" 0" VALEUR16=" 0" VALEUR17=" 0" VALEUR20=" 0" VALEUR21=" 0" VALEUR22=" 0" VALEUR23=" 0" VALEUR24=" 0" VALEUR25=" 0" VALEUR26=" 0" VALEUR27=" 0" REGULATION="False" CONSIGNE="" DELTAACTION="" DUREEACTION="" FILTRERETOUR="" CONSIGNES1="" CONSIGNES2="" ENTREECONSIGNE="0" PERIODEECHANTILLONNAGE="" TYPECOURBE="" RECOPIESORTIE="" COMMENTAIRE=""/>
    <Condition NOM="Every week from 15 March-4" TAG="" SORTIE="3" RANG="4" FORMAT="0" VALEUR=" 0" TEMPORISATION="3600" OFFSET=" 0" JOUR="12" HEURE="8" MINUTE="30" SECONDE="7" JOURFIN="0" HEUREFIN="3" MINUTEFIN="15" SECONDEFIN="0" RECOPIEENTREE="0" NUMERO0="0" NUMERO1="0" NUMERO2="0" NUMERO3="0" NUMERO4="0" NUMERO5="0" NUMERO6="0" NUMERO7="0" OPERATEUR0="0" OPERATEUR1="0" OPERATEUR2="0" OPERATEUR3="0" OPERATEUR4="0" OPERATEUR5="0" OPERATEUR6="0" OPERATEUR7="0" TEMPORISATION0="0" TEMPORISATION1="0" TEMPORISATION2="0" TEMPORISATION3="0" TEMPORISATION4="0" TEMPORISATION5="0" TEMPORISATION6="0" TEMPORISATION7="0" VALEUR10=" 0" VALEUR11=" 0" VALEUR12=" 0" VALEUR13=" 0" VALEUR14=" 0" VALEUR15=" 0" VALEUR16=" 0" VALEUR17=" 0" VALEUR20=" 0" VALEUR21=" 0" VALEUR22=" 0" VALEUR23=" 0" VALEUR24=" 0" VALEUR25=" 0" VALEUR26=" 0" VALEUR27=" 0" REGULATION="False" CONSIGNE="" DELTAACTION="" DUREEACTION="" FILTRERETOUR="" CONSIGNES1="" CONSIGNES2="" ENTREECONSIGNE="0" PERIODEECHANTILLONNAGE="" TYPECOURBE="" RECOPIESORTIE="" COMMENTAIRE=""/>
  </CONDITIONS>
</Configuration>
