<?xml version="1.0" encoding="ISO-8859-1"?>
<Configuration>
  <NomProgramme>forms.prg</NomProgramme>
  <Conf DAYLIGHT_SAVING="0" OF_ETE_HIVER="30"/>
  <LISTES>
    <LANGUE NOM="English">
      <ListeSorties>
        <ITEM><TEXTE>Valve</TEXTE><POSITION>0</POSITION><CODE>0</CODE><DEFAUT>1</DEFAUT></ITEM>
      </ListeSorties>
    </LANGUE>
  </LISTES>
  <CONDITIONS>
    <Condition nom="MASTER" sortie=" 3 " jour="8" heure="6" minute="30" valeur="&amp;H1F" regulation="-1"/>
    <Condition nom="Ouverture é-1" sortie=" 3 " jour="8" heure="6" minute="30" valeur="&amp;H1F" regulation="-1"
               VALEUR10="1.5E+3" VALEUR20="-2.5D-2" OFFSET="1,5" TEMPORISATION0="70000" NUMERO0="256"
               COMMENTAIRE="tab	and&#10;line" TAG="ignored" OTHER="x"/>
    <Condition NOM="Fermeture-2" JOUR="12" HEUREFIN="3" MINUTEFIN="15" SECONDE="7" VALEUR="abc" REGULATION="true"/>
    <Condition/>
    <Condition NOM="master"/>
    <!-- a comment inside the section -->
    <Condition NOM="Plage-3" JOUR="11" HEURE="8" JOURFIN="11" HEUREFIN="12" MINUTEFIN="30" VALEUR=" 1" FORMAT="2"
               RECOPIEENTREE="-32769" ENTREECONSIGNE="32767" VALEUR17="  4 . 16" CONSIGNE="&lt;&gt;&quot;"/>
  </CONDITIONS>
</Configuration>
