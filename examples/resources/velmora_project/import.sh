# A project is imported by "<id>".
terraform import velmora_project.example p-5e6f7a8b
