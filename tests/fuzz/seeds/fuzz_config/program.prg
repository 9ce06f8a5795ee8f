<?xml version="1.0" encoding="UTF-8"?>
<Configuration>
  <Splash>true</Splash>
  <CONDITIONS><Condition NOM="MASTER" SORTIE="3"/><Condition NOM="Valve-1" SORTIE="3"/></CONDITIONS>
  <MESSAGES>
    <LANGUE NOM="English">
      <MESSAGE><CLE>Vantrel Absent</CLE><TEXTE>from the program file</TEXTE></MESSAGE>
    </LANGUE>
  </MESSAGES>
  <!-- a comment directly under the root -->
  <Conf DAYLIGHT_SAVING="0" OF_ETE_HIVER="30"/>
  <OnlyInProgram>not added</OnlyInProgram>
  <NomProgramme>other.prg</NomProgramme>
</Configuration>
