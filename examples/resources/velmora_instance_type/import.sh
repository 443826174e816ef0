# An instance type is imported by "<name>".
terraform import velmora_instance_type.example c2.xlarge
