# A service switch is imported by "<key>".
terraform import velmora_service_enablement.example backup
